/*
 * Asks the system for a file's times through links, so a link gives its target's.
 */
#include "platform/file_times.h"

#include <algorithm>

#if defined(_WIN32)
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

std::optional<std::time_t> earliest_file_time(const std::filesystem::path& path) {
#if defined(_WIN32)
  // On Windows st_ctime is the creation time.
  struct _stat64 st;
  if (_wstat64(path.c_str(), &st) != 0) return std::nullopt;
  return std::min<std::time_t>(st.st_ctime, st.st_mtime);
#else
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  std::time_t created = st.st_ctime;
#if defined(STATX_BTIME)
  struct statx stx;
  // statx can succeed without a birth time, so the mask decides; otherwise the status-change time
  // stays.
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME))
    created = static_cast<std::time_t>(stx.stx_btime.tv_sec);
#elif defined(__APPLE__)
  created = st.st_birthtimespec.tv_sec;
#endif
  // A copy may keep an old modification time: created 200, modified 100 gives 100.
  return std::min<std::time_t>(created, st.st_mtime);
#endif
}
