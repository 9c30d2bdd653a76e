/*
 * Reads and sets file times through the Windows API or POSIX calls, chosen at compile time. The
 * earliest time is in whole seconds, and its failure is just an empty result. The modification
 * time travels as a FileTime, seconds since 1970 plus nanoseconds, and its two functions clear ec
 * first and then report the system's error in it. On Windows both directions convert between that
 * and 100 ns steps since 1601.
 */
#include "platform/file_times.h"

#include <algorithm>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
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
    // The subtraction is signed, so a time before 1970 turns negative instead of wrapping to a
    // huge value.
    return static_cast<std::time_t>((static_cast<std::int64_t>(ticks) - static_cast<std::int64_t>(ticks_to_1970)) /
                                    10000000);
  };
  return std::min(seconds(data.ftCreationTime), seconds(data.ftLastWriteTime));
#else
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // st_ctime is the last status change, not the creation; it stands in where no birth time can be
  // had.
  std::time_t created = st.st_ctime;
#if defined(STATX_BTIME)
  struct statx stx;
  // statx can succeed on a file system that keeps no birth time, so the mask must confirm the
  // field was filled.
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME))
    created = static_cast<std::time_t>(stx.stx_btime.tv_sec);
#elif defined(__APPLE__)
  created = st.st_birthtimespec.tv_sec;
#endif
  // A copied file can be created later than its content was last modified, so either time may be
  // the earlier.
  return std::min<std::time_t>(created, st.st_mtime);
#endif
}

#if defined(_WIN32)
namespace {

constexpr std::int64_t ticks_per_second = 10000000;          // 100 ns steps
constexpr std::int64_t seconds_1601_to_1970 = 11644473600;

// Call it straight after the failed function, as a later API call may replace the thread's error
// code.
std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

}  // namespace

std::optional<FileTime> modification_time(const std::filesystem::path& path, std::error_code& ec) {
  ec.clear();
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    ec = last_error();
    return std::nullopt;
  }
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  const auto since_1601 = static_cast<std::int64_t>(ticks);
  FileTime time;
  // Splitting before the epoch shift keeps the remainder non-negative for times before 1970 too.
  // For example, 116444736010000005 ticks give 11644473601 s and 5 ticks, so 1 s and 500 ns.
  time.seconds = since_1601 / ticks_per_second - seconds_1601_to_1970;
  time.nanoseconds = static_cast<std::uint32_t>(since_1601 % ticks_per_second) * 100u;
  return time;
}

bool set_modification_time(const std::filesystem::path& path, const FileTime& time, std::error_code& ec) {
  ec.clear();
  // Asks only for the right to write attributes and shares all access, so other open handles are
  // less likely to block it. The backup flag is what lets CreateFileW open a directory.
  const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ec = last_error();
    return false;
  }
  // The reverse of modification_time; anything below 100 ns is dropped, so 1 s and 550 ns become
  // 116444736010000005 ticks.
  const std::int64_t since_1601 =
      (time.seconds + seconds_1601_to_1970) * ticks_per_second + static_cast<std::int64_t>(time.nanoseconds / 100u);
  const auto ticks = static_cast<std::uint64_t>(since_1601 < 0 ? 0 : since_1601);
  FILETIME written;
  written.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  written.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  // The null pointers leave the creation and last access times as they are.
  const bool set = SetFileTime(file, nullptr, nullptr, &written) != 0;
  // Read before CloseHandle, which could replace the error code.
  if (!set) ec = last_error();
  CloseHandle(file);
  return set;
}
#else
std::optional<FileTime> modification_time(const std::filesystem::path& path, std::error_code& ec) {
  ec.clear();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    ec = {errno, std::generic_category()};
    return std::nullopt;
  }
#if defined(__APPLE__)
  const struct timespec& modified = st.st_mtimespec;
#else
  const struct timespec& modified = st.st_mtim;
#endif
  return FileTime{static_cast<std::int64_t>(modified.tv_sec), static_cast<std::uint32_t>(modified.tv_nsec)};
}

bool set_modification_time(const std::filesystem::path& path, const FileTime& time, std::error_code& ec) {
  ec.clear();
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // the access time stays
  times[1].tv_sec = static_cast<time_t>(time.seconds);
  times[1].tv_nsec = static_cast<long>(time.nanoseconds);
  // With flags 0 a symbolic link is followed, as stat does in modification_time, so both work on
  // the link's target.
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    ec = {errno, std::generic_category()};
    return false;
  }
  return true;
}
#endif
