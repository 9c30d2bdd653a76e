/*
 * Turns a position i of n into the percentages and stop message of a run; n must be above zero, as
 * the divisions do not check it.
 */
#include "tools/progress_text.h"

#include <charconv>

std::string one_decimal_percent(std::size_t i, std::size_t n) {
  double pct = static_cast<double>(i) / static_cast<double>(n) * 100.0;
  // to_chars, unlike printf, writes "." whatever LC_NUMERIC the window toolkit has set.
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, pct, std::chars_format::fixed, 1);
  return std::string(text, ec == std::errc() ? end : text);
}

long long whole_percent(std::size_t i, std::size_t n) {
  // The cast cuts, so 199 of 200 gives 99, while i equal to n gives exactly 100.
  return static_cast<long long>(static_cast<double>(i) / static_cast<double>(n) * 100.0);
}

std::string interruption_text(std::size_t i, std::size_t n) {
  return std::string(interrupted_text) + "(" + std::to_string(i) + "/" + std::to_string(n) + " 件目で停止しました。)";
}
