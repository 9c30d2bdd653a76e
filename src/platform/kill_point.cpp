#include "platform/kill_point.h"

#include <cstdlib>

void kill_point(std::string_view step) {
  const char* at = std::getenv("PHOTO_LEDGER_TEST_KILL_AT");
  if (at != nullptr && step == at) std::_Exit(137);  // 128 + SIGKILL, as a shell reports kill -9
}
