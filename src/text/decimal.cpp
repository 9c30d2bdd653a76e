/*
 * Rounds on the decimal digits as text, so binary error in a scaled double cannot tip a half the
 * wrong way. Any failure inside leaves as std::invalid_argument.
 */
#include "text/decimal.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Adds one unit to the last digit of a digit string, carrying leftwards.
std::string increment_digits(std::string digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return digits;
    }
  }
  // Reached only when every digit was 9: "999" has become "000" and gives "1000".
  return "1" + digits;
}

}  // namespace

std::string round_half_up(double value, int digits) {
  try {
    if (!std::isfinite(value)) throw std::runtime_error("有限の数ではありません");
    if (digits < 0) throw std::runtime_error("桁数が負の数です");
    char buf[64];
    // Without a precision this gives the shortest text that reads back as `value`; one longer than
    // the buffer, such as 1e300, is refused.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) throw std::runtime_error("10進数の表記にできません");
    std::string text(buf, end);
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    size_t dot = text.find('.');
    std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
    // Padding ensures that frac[digits] exists.
    if (static_cast<int>(frac.size()) < digits + 1) frac.append(digits + 1 - frac.size(), '0');
    bool round_up = frac[digits] >= '5';
    std::string kept = whole + frac.substr(0, digits);
    if (round_up) kept = increment_digits(kept);
    // Splitting from the right allows for a carry that adds a digit: 9.99 at 1 digit goes "99",
    // "100", "10.0".
    std::string int_part = kept.substr(0, kept.size() - digits);
    std::string out = int_part;
    if (digits > 0) out += "." + kept.substr(kept.size() - digits);
    // Avoids a negative zero: -0.4 gives "0".
    bool is_zero = out.find_first_not_of("0.") == std::string::npos;
    return (negative && !is_zero) ? "-" + out : out;
  } catch (const std::exception& e) {
    throw std::invalid_argument(std::string("Invalid input: ") + e.what());
  }
}
