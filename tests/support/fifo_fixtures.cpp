/*
 * Creates or names non-regular files through POSIX facilities; on Windows both functions report
 * that none exists.
 */
#include "support/fifo_fixtures.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

bool make_fifo(const std::filesystem::path& path) {
#if defined(_WIN32)
  (void)path;
  return false;
#else
  return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}

std::filesystem::path some_device() {
#if defined(_WIN32)
  return {};
#else
  return "/dev/null";
#endif
}
