/*
 * Reads a memory budget in megabytes from text or the environment and divides it among workers.
 * Parsing yields no value for bad text, and the environment reader turns that into an exception.
 * The plan computes in bytes.
 */
#include "host/memory_budget.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

std::optional<unsigned> memory_mb_of_text(std::string_view text) {
  // Seven digits are enough for the maximum, 1048576, and keep the sum far from overflow.
  if (text.empty() || text.size() > 7) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (n < min_memory_mb || n > max_memory_mb) return std::nullopt;
  return static_cast<unsigned>(n);
}

std::string bad_memory_mb_text(const std::string& source, std::string_view value) {
  return source + " には " + std::to_string(min_memory_mb) + " から " + std::to_string(max_memory_mb) +
         " までの整数（メガバイト）を指定してください: " + std::string(value);
}

unsigned memory_mb_of_environment() {
  const char* text = std::getenv(memory_mb_variable);
  if (text == nullptr || *text == '\0') return default_memory_mb;
  if (const std::optional<unsigned> mb = memory_mb_of_text(text)) return *mb;
  throw std::invalid_argument(bad_memory_mb_text(std::string("環境変数 ") + memory_mb_variable, text));
}

// With 150 MB, fixed 50, board 20, worker 10 and result 5, 80 MB are free and a worker takes 20:
// four workers, one board. On two cores 40 MB are left, so both may hold a board.
WorkerPlan plan_workers(unsigned memory_mb, const WorkShare& share, unsigned cores, std::size_t items) {
  const std::uint64_t budget = std::uint64_t{memory_mb} << 20;
  const std::uint64_t reserved = share.fixed + share.per_board;
  // Unsigned subtraction would wrap below zero.
  const std::uint64_t free = budget > reserved ? budget - reserved : 0;
  const std::uint64_t per_worker = std::max<std::uint64_t>(1, share.per_worker + results_per_worker * share.per_result);
  const std::uint64_t fit = free / per_worker;
  // At least 1 even without items, since clamp needs its upper bound no lower than its lower.
  const std::uint64_t most = std::max<std::uint64_t>(1, std::min<std::uint64_t>(cores, items));
  WorkerPlan plan;
  plan.workers = static_cast<unsigned>(std::clamp<std::uint64_t>(fit, 1, most));
  plan.window = results_per_worker * plan.workers;
  const std::uint64_t used = plan.workers * per_worker;
  const std::uint64_t left = free > used ? free - used : 0;
  plan.boards = share.per_board == 0
                    ? plan.workers
                    : static_cast<unsigned>(std::min<std::uint64_t>(plan.workers, 1 + left / share.per_board));
  return plan;
}
