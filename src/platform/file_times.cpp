#include "platform/file_times.h"

#include <algorithm>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

std::optional<std::time_t> earliest_file_time(const std::filesystem::path& path) {
#if defined(_WIN32)
  // Through the system, not the C runtime's stat: msvcrt.dll refuses the "?" of an
  // extended-length path.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  const auto seconds = [](const FILETIME& t) {
    const std::uint64_t ticks = (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    constexpr std::uint64_t ticks_to_1970 = 116444736000000000ull;  // 100 ns steps since 1601
    return static_cast<std::time_t>((static_cast<std::int64_t>(ticks) - static_cast<std::int64_t>(ticks_to_1970)) /
                                    10000000);
  };
  return std::min(seconds(data.ftCreationTime), seconds(data.ftLastWriteTime));
#else
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  std::time_t created = st.st_ctime;
#if defined(STATX_BTIME)
  struct statx stx;
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME))
    created = static_cast<std::time_t>(stx.stx_btime.tv_sec);
#elif defined(__APPLE__)
  created = st.st_birthtimespec.tv_sec;
#endif
  return std::min<std::time_t>(created, st.st_mtime);
#endif
}
