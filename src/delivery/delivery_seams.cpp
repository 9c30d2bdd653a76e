/*
 * Reads its two settings from the environment on each call, so a test can set them without any
 * change to the callers.
 */
#include "delivery/delivery_seams.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

void kill_point(std::string_view step) {
  const char* at = std::getenv("PHOTO_LEDGER_TEST_KILL_AT");
  if (at != nullptr && step == at) std::_Exit(137);  // 128 + SIGKILL, as a shell reports kill -9
}

int injected_write_error(std::size_t bytes) {
  static std::atomic<unsigned long long> written{0};
  const char* limit = std::getenv("PHOTO_LEDGER_TEST_WRITE_FAILS_AFTER");
  if (limit == nullptr) return 0;
  // The sum includes this call: with a limit of 100, writes of 60 and 40 return 0, and one more
  // byte returns ENOSPC.
  const unsigned long long total = written += bytes;
  return total > std::strtoull(limit, nullptr, 10) ? ENOSPC : 0;
}
