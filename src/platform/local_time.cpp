/*
 * Wraps the C library's conversions, with a caller-owned buffer in place of localtime's shared
 * one.
 */
#include "platform/local_time.h"

std::optional<std::tm> to_local_time(std::time_t t) {
  std::tm out{};
#if defined(_WIN32)
  if (localtime_s(&out, &t) != 0) return std::nullopt;
#else
  if (!localtime_r(&t, &out)) return std::nullopt;
#endif
  return out;
}

std::time_t local_time_of(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  // tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}
