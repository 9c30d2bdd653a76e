/*
 * Takes the count from the environment variable when its text is valid, else from the hardware.
 */
#include "platform/core_count.h"

#include <cstdlib>
#include <thread>

std::optional<unsigned> forced_core_count(std::string_view text) {
  // Four digits keep n at 9999 or less, so it cannot overflow before the range check.
  if (text.empty() || text.size() > 4) return std::nullopt;
  unsigned n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  if (n < 1 || n > max_forced_cores) return std::nullopt;
  return n;
}

unsigned core_count() {
  if (const char* forced = std::getenv(test_cores_variable))
    if (const std::optional<unsigned> n = forced_core_count(forced)) return *n;
  const unsigned reported = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown.
  return reported == 0 ? 1 : reported;
}
