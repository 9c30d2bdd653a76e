// The folder lock through the system's calls: flock on the folder opened read-only, or on
// Windows, where a folder cannot be locked, a named mutex of the folder's full path.
#include "platform/folder_lock.h"

#include <cerrno>
#include <cwctype>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

std::optional<FolderLock> FolderLock::try_lock(const fs::path& folder) {
#ifdef _WIN32
  std::error_code ec;
  std::wstring name = fs::weakly_canonical(fs::absolute(folder, ec), ec).wstring();
  if (ec) throw std::system_error(ec, "フォルダを開けません");
  for (wchar_t& c : name) {
    if (c == L'\\') c = L'/';  // a mutex name holds no backslash
    c = static_cast<wchar_t>(std::towlower(c));  // the file system ignores case
  }
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, (L"Local\\photo-ledger-folder:" + name).c_str());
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
