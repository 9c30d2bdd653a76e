#pragma once
// Conversions between time_t and the local wall-clock time of the system.
#include <ctime>
#include <optional>

// Local broken-down time of `t`; empty when the conversion fails. Thread-safe.
std::optional<std::tm> to_local_time(std::time_t t);

// The time_t of a local wall-clock time (daylight saving decided by the system).
std::time_t local_time_of(int year, int month, int day, int hour, int minute, int second);
