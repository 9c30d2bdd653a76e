// The locks through the system's calls. A folder: flock on the folder opened read-only, or on
// Windows, where a folder cannot be locked, a named mutex of the folder's full path (its hash). A file:
// flock, or on Windows the file opened without sharing.
#include "platform/folder_lock.h"

#include <cerrno>
#include <cstdint>
#include <cwctype>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/path_text.h"
#include "platform/system_reason.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

std::optional<FolderLock> FolderLock::try_lock(const fs::path& folder) {
#ifdef _WIN32
  std::error_code ec;
  const std::string plain = utf8_of(resolved_path(folder, ec));  // one text whichever form came in
  std::wstring path = fs::path(std::u8string(plain.begin(), plain.end())).wstring();
  if (ec) throw std::system_error(ec, "フォルダを開けません");
  for (wchar_t& c : path) c = static_cast<wchar_t>(std::towlower(c));  // the file system ignores case
  // A mutex name is at most 260 characters and holds no backslash: the path's hash names it.
  std::uint64_t first = 14695981039346656037ull, second = 1099511628211ull;
  for (wchar_t c : path) {
    first = (first ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
    second = (second + static_cast<std::uint64_t>(c)) * 6364136223846793005ull + 1442695040888963407ull;
  }
  std::wstring name = L"Local\\photo-ledger-folder-";
  for (std::uint64_t part : {first, second})
    for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(part >> shift) & 0xF];
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "フォルダを開けません");
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(mutex);
    return std::nullopt;
  }
  return FolderLock(reinterpret_cast<std::intptr_t>(mutex));
#else
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "フォルダを開けません");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) return std::nullopt;
    throw std::system_error(code, std::generic_category(), "フォルダをロックできません");
  }
  return FolderLock(fd);
#endif
}

FolderLock::FolderLock(FolderLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

FolderLock::~FolderLock() {
  if (handle_ == -1) return;
#ifdef _WIN32
  ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
#else
  ::close(static_cast<int>(handle_));  // closing the descriptor releases the lock
#endif
}

std::string lock_failure_text(int errno_value, const std::string& place) {
  return "ファイルをロックできません（" + errno_reason(errno_value) + "）: " + place + "（" +
         std::generic_category().message(errno_value) + "）";
}

namespace {

[[noreturn]] void fail_to_create(const fs::path& lock_file, const std::error_code& code) {
  throw std::runtime_error("ロックファイルを作成できません: " + utf8_of(lock_file) + ": " + system_reason(code));
}

}  // namespace

std::optional<FileLock> FileLock::try_lock(const fs::path& lock_file) {
#ifdef _WIN32
  // Opened for this writer alone and gone when it closes: the next writer waits for that.
  HANDLE file = ::CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file != INVALID_HANDLE_VALUE) return FileLock(lock_file, reinterpret_cast<std::intptr_t>(file));
  const DWORD code = ::GetLastError();
  // Open by another writer, or on its way out after the last one closed it; but a folder
  // under the lock's name refuses access too, and for good: no wait ends that.
  const DWORD attributes = ::GetFileAttributesW(lock_file.c_str());
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (code == ERROR_SHARING_VIOLATION || (code == ERROR_ACCESS_DENIED && !folder)) return std::nullopt;
  fail_to_create(lock_file, std::error_code(static_cast<int>(code), std::system_category()));
#else
  for (;;) {
    const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fail_to_create(lock_file, std::error_code(errno, std::generic_category()));
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    // Taken before the checks below, whose failures (the file already gone) set errno again.
    const int code = locked != 0 ? errno : 0;
    // The holder before us removes the file as it lets go: ours must still be the one named.
    struct stat held{}, named{};
    const bool still_named = ::fstat(fd, &held) == 0 && ::lstat(lock_file.c_str(), &named) == 0 &&
                             held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    if (locked != 0) {
      // Where no file can be locked nobody holds this one either: it goes, as after a turn.
      if (code != EWOULDBLOCK && still_named) ::unlink(lock_file.c_str());
      ::close(fd);
      if (code == EWOULDBLOCK) return std::nullopt;
      throw std::runtime_error(lock_failure_text(code, utf8_of(lock_file)));
    }
    if (still_named) return FileLock(lock_file, fd);
    ::close(fd);
  }
#endif
}

FileLock::FileLock(FileLock&& other) noexcept : path_(std::move(other.path_)), handle_(other.handle_) {
  other.handle_ = -1;
}

FileLock::~FileLock() {
  if (handle_ == -1) return;
#ifdef _WIN32
  ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
#else
  ::unlink(path_.c_str());  // still locked: a waiter finds its file gone and makes a new one
  ::close(static_cast<int>(handle_));
#endif
}
