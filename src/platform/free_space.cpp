/*
 * Asks the system for the free bytes, through GetDiskFreeSpaceExW or std::filesystem::space.
 */
#include "platform/free_space.h"

#ifdef _WIN32
#include <windows.h>
#endif

std::uintmax_t free_space(const std::filesystem::path& folder, std::error_code& ec) {
  ec.clear();
#ifdef _WIN32
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) {
    ec.assign(static_cast<int>(GetLastError()), std::system_category());
    return 0;
  }
  return available.QuadPart;
#else
  const std::filesystem::space_info space = std::filesystem::space(folder, ec);
  // A failed space() sets its fields to the largest value, which would pass for ample room.
  return ec ? 0 : space.available;
#endif
}
