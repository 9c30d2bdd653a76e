/*
 * One atomic byte total, shared by all threads, decides when the simulated disk is full.
 */
#include "delivery/delivery_seams.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

int injected_write_error(std::size_t bytes) {
  static std::atomic<unsigned long long> written{0};
  const char* limit = std::getenv("PHOTO_LEDGER_TEST_WRITE_FAILS_AFTER");
  if (limit == nullptr) return 0;
  const unsigned long long total = written += bytes;
  // With a limit of 100, two writes of 60 give 0, then ENOSPC.
  return total > std::strtoull(limit, nullptr, 10) ? ENOSPC : 0;
}
