/*
 * Turns an EXIF date value into checked numbers, and such numbers into text. Parsing works on a
 * view that shrinks from the front: each helper removes what it matched and returns true, so a
 * chain of && reads the fields in order and stops at the first mismatch. The calendar is consulted
 * only once the whole text has matched.
 */
#include "photo/shoot_date_text.h"

#include <cstdio>

namespace {

// ASCII white space and the separators 0x1C-0x1F: cameras pad values in all these ways.
bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1c' && c <= '\x1f'); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
  return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads between min_digits and max_digits ASCII digits from the front of `s`.
bool take_number(std::string_view& s, int min_digits, int max_digits, int& out) {
  int n = 0;
  out = 0;
  while (n < max_digits && n < static_cast<int>(s.size()) && is_digit(s[n])) out = out * 10 + (s[n++] - '0');
  // With too few digits `s` stays as it was, though `out` already holds what was read.
  if (n < min_digits) return false;
  s.remove_prefix(n);
  return true;
}

bool take_char(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `m` indexes the table and must be 1 to 12; the caller's && chain tests the month first.
  return m == 2 && is_leap_year(y) ? 29 : days[m - 1];
}

}  // namespace

std::optional<ShootDateTime> parse_exif_datetime(std::string_view value) {
  std::string_view s = trim(value);
  ShootDateTime t;
  bool read = take_number(s, 4, 4, t.year) && take_char(s, ':') && take_number(s, 1, 2, t.month) &&
              take_char(s, ':') && take_number(s, 1, 2, t.day) && take_char(s, ' ') &&
              take_number(s, 1, 2, t.hour) && take_char(s, ':') && take_number(s, 1, 2, t.minute) &&
              take_char(s, ':') && take_number(s, 1, 2, t.second) && s.empty();
  if (!read) return std::nullopt;
  // "0000:00:00 00:00:00" matches the pattern but ends here, as year, month and day start at 1.
  bool valid = t.year >= 1 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= days_in_month(t.year, t.month) &&
               t.hour <= 23 && t.minute <= 59 && t.second <= 59;
  if (!valid) return std::nullopt;
  return t;
}

std::string format_shoot_date(const ShootDateTime& t, ShootDateForm format_flag) {
  // Six ints of up to 11 characters, five separators and the terminator need 72 bytes.
  char buf[80];
  if (format_flag == ShootDateForm::compact)
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  else if (format_flag == ShootDateForm::readable)
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
  else
    return "";
  return buf;
}
