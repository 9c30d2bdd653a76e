#pragma once
// How many cores the program's workers may use: one worker per core at most, wherever workers
// are made.
#include <optional>
#include <string_view>

// The environment variable that forces the count, so that tests see the machine of another
// size (say 2 or 64 cores) on this one.
inline constexpr const char* test_cores_variable = "PHOTO_LEDGER_TEST_CORES";

// The cores the system reports, or those PHOTO_LEDGER_TEST_CORES names when it holds a count
// from 1 to max_forced_cores; at least 1.
unsigned core_count();

inline constexpr unsigned max_forced_cores = 4096;
// The count a text names ("64"), or none for anything but digits from 1 to max_forced_cores.
std::optional<unsigned> forced_core_count(std::string_view text);
