/*
 * Turns a typed period into two checked dates. The text is first brought to one spelling, then a
 * Reader walks it from left to right: date, joiner, date, an optional closing word, end. A failed
 * date may leave the position partway, so parse_contract_period gives up at the first failure.
 */
#include "delivery/contract_period.h"

#include <array>
#include <string>

#include "text/unicode.h"
#include "text/utf8.h"

namespace {

// Blanks dropped and full-width digits made ASCII, so the reader sees one spelling.
std::u32string normalized(std::string_view utf8) {
  std::u32string out;
  for (char32_t c : utf8_to_u32(utf8)) {
    if (is_unicode_white_space(c)) continue;
    // Full-width digits run in the same order as ASCII ones, so the distance from '０' is the
    // digit's value.
    if (c >= U'０' && c <= U'９') c = U'0' + (c - U'０');
    if (c >= U'Ａ' && c <= U'Ｚ') c = U'A' + (c - U'Ａ');
    if (c == U'．') c = U'.';
    if (c == U'／') c = U'/';
    out += c;
  }
  return out;
}

class Reader {
 public:
  explicit Reader(std::u32string text) : text_(std::move(text)) {}

  bool at_end() const { return pos_ == text_.size(); }

  // Moves on only after a match, so callers can try one word after another from the same place.
  bool take(std::u32string_view word) {
    if (text_.compare(pos_, word.size(), word) != 0) return false;
    pos_ += word.size();
    return true;
  }

  // Between `min` and `max` ASCII digits, as many as there are.
  std::optional<int> number(std::size_t min, std::size_t max) {
    // Digits beyond `max` stay for the next step: number(1, 2) on "123" gives 12 and leaves "3".
    // With too few digits nothing is consumed.
    std::size_t n = 0;
    int value = 0;
    while (n < max && pos_ + n < text_.size() && text_[pos_ + n] >= U'0' && text_[pos_ + n] <= U'9') {
      value = value * 10 + static_cast<int>(text_[pos_ + n] - U'0');
      ++n;
    }
    if (n < min) return std::nullopt;
    pos_ += n;
    return value;
  }

  std::optional<int> year() {
    struct Era {
      std::u32string_view name;
      int year_before_first;
    };
    // The two names, and the initials that forms and registers abbreviate eras to (R6.4.1,
    // H31/4/1, S64.1.1): a period typed from an old register may start in 昭和.
    static constexpr std::array<Era, 10> eras{{{U"令和", 2018},
                                                {U"平成", 1988},
                                                {U"R", 2018},
                                                {U"H", 1988},
                                                {U"S", 1925},
                                                {U"T", 1911},
                                                {U"r", 2018},
                                                {U"h", 1988},
                                                {U"s", 1925},
                                                {U"t", 1911}}};
    for (const Era& era : eras) {
      if (!take(era.name)) continue;
      if (take(U"元")) return era.year_before_first + 1;
      std::optional<int> n = number(1, 2);
      if (!n || *n == 0) return std::nullopt;
      // 令和6 is 2018 + 6 = 2024, and S64 is 1925 + 64 = 1989.
      return era.year_before_first + *n;
    }
    // Without an era all four digits are needed, so 24/4/1 is refused.
    return number(4, 4);
  }

  std::optional<CalendarDate> date() {
    CalendarDate d;
    std::optional<int> y = year();
    if (!y) return std::nullopt;
    d.year = *y;
    std::optional<int> m, day;
    if (take(U"年")) {
      m = number(1, 2);
      if (!m || !take(U"月")) return std::nullopt;
      day = number(1, 2);
      if (!day || !take(U"日")) return std::nullopt;
    } else {
      std::u32string_view separator;
      // The separator found after the year must come again after the month: 2024/4/1 reads,
      // 2024/4-1 does not.
      for (std::u32string_view s : {U"/", U"-", U"."})
        if (take(s)) {
          separator = s;
          break;
        }
      if (separator.empty()) return std::nullopt;
      m = number(1, 2);
      if (!m || !take(separator)) return std::nullopt;
      // Nothing is taken after the day, which leaves the third "-" of 2024-4-1-2025-3-31 to
      // joiner().
      day = number(1, 2);
      if (!day) return std::nullopt;
    }
    d.month = *m;
    d.day = *day;
    if (!is_calendar_date(d)) return std::nullopt;
    return d;
  }

  bool joiner() {
    for (std::u32string_view s : {U"～", U"〜", U"~", U"-", U"－", U"から"})
      if (take(s)) return true;
    return false;
  }

 private:
  std::u32string text_;
  std::size_t pos_ = 0;
};

}  // namespace

bool is_calendar_date(const CalendarDate& d) {
  if (d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  // The month was checked above, so the index stays within 0 to 11. February gets 29 days in 2024
  // and 2000, but 28 in 2100.
  const int in_month = days[static_cast<std::size_t>(d.month - 1)] + (d.month == 2 && leap ? 1 : 0);
  return d.day <= in_month;
}

std::optional<ContractPeriod> parse_contract_period(std::string_view utf8) {
  Reader reader(normalized(utf8));
  std::optional<CalendarDate> first = reader.date();
  if (!first || !reader.joiner()) return std::nullopt;
  std::optional<CalendarDate> last = reader.date();
  if (!last) return std::nullopt;
  reader.take(U"まで");
  // Text left over refuses the whole period. Equal dates pass, giving a period of one day.
  if (!reader.at_end() || *last < *first) return std::nullopt;
  return ContractPeriod{*first, *last};
}
