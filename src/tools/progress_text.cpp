#include "tools/progress_text.h"

#include <cstdio>

std::string one_decimal_percent(std::size_t i, std::size_t n) {
  double pct = static_cast<double>(i) / static_cast<double>(n) * 100.0;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", pct);
  return text;
}

long long whole_percent(std::size_t i, std::size_t n) {
  return static_cast<long long>(static_cast<double>(i) / static_cast<double>(n) * 100.0);
}
