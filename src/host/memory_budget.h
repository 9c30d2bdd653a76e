#pragma once
// The memory a job may take: one budget, given by the front end in the job's request, from
// which a job sizes its workers and what they read ahead. Memory is a budget, not a count of
// cores: a 64-core machine runs as many workers as the budget holds, a 2-core one no more than
// its cores.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr unsigned default_memory_mb = 150;
// Below this the program itself, without any worker, does not fit.
inline constexpr unsigned min_memory_mb = 32;
inline constexpr unsigned max_memory_mb = 1u << 20;  // a terabyte
// The environment variable of both front ends; the command line's --memory-mb wins over it.
inline constexpr const char* memory_mb_variable = "PHOTO_LEDGER_MEMORY_MB";
inline constexpr const char* memory_mb_option = "--memory-mb";

// The megabytes a text names: digits only, from min_memory_mb to max_memory_mb; else none.
std::optional<unsigned> memory_mb_of_text(std::string_view text);
// What a front end tells of a value that names none, `source` being the option or the
// environment variable that gave it.
std::string bad_memory_mb_text(const std::string& source, std::string_view value);
// The budget PHOTO_LEDGER_MEMORY_MB names, default_memory_mb when it is unset or empty. Throws
// std::invalid_argument with bad_memory_mb_text's text when it names none.
unsigned memory_mb_of_environment();

// What one kind of work holds, in bytes: `fixed` whatever its workers (the program, its
// libraries, the font, the writer), `per_worker` for each worker at work (its buffers),
// `per_result` for each finished result waiting its turn, and `per_board` for each item at its
// heaviest step, beyond what a worker keeps (a photo's signboard: 0 for work without one).
struct WorkShare {
  std::uint64_t fixed = 0;
  std::uint64_t per_worker = 0;
  std::uint64_t per_result = 0;
  std::uint64_t per_board = 0;
};

// Results each worker may have waiting ahead of the one taken: one finished while it works on
// the next keeps it busy while the taker is slow for a moment.
inline constexpr std::size_t results_per_worker = 2;

struct WorkerPlan {
  unsigned workers = 1;
  std::size_t window = results_per_worker;  // results read ahead of the one being taken
  unsigned boards = 1;                      // items at their heaviest step at once
};

// As many workers as the budget holds beside the fixed share and one heaviest step, each with
// its waiting results, at most one per core and one per item, and at least one (a budget too
// small for one worker runs one at a time). What the workers leave holds more heaviest steps
// at once, at most one per worker; without a `per_board`, every worker may take it at once.
WorkerPlan plan_workers(unsigned memory_mb, const WorkShare& share, unsigned cores, std::size_t items);
