// The only file of the core that opens files to read through the operating system.
#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/system_reason.h"

namespace {

[[noreturn]] void fail_with(int error) { throw std::runtime_error(system_reason(error)); }

// Nothing for a regular file, else the kind of file it is.
const char* irregular_kind(unsigned mode) {
#if defined(_WIN32)
  switch (mode & _S_IFMT) {
    case _S_IFREG: return nullptr;
    case _S_IFDIR: return "フォルダ";
    case _S_IFCHR: return "デバイス";
    case _S_IFIFO: return "パイプ";
    default: return "特殊なファイル";
  }
#else
  if (S_ISREG(mode)) return nullptr;
  if (S_ISFIFO(mode)) return "FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "デバイス";
  if (S_ISSOCK(mode)) return "ソケット";
  if (S_ISDIR(mode)) return "フォルダ";
  return "特殊なファイル";
#endif
}

void refuse_irregular(unsigned mode) {
  // A null kind means a regular file, and the function then simply returns, so a caller may go on
  // after the call only for such a file.
  if (const char* kind = irregular_kind(mode))
    throw std::runtime_error(std::string("通常のファイルではありません (") + kind + ")");
}

}  // namespace

#if defined(_WIN32)

namespace {

// Folds Windows codes into the few errno values that have a reason of their own in errno_reason; a
// file another program holds without sharing (ERROR_SHARING_VIOLATION) therefore reads as a
// refused access.
int errno_of_windows_error(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

[[noreturn]] void fail_with_last_error() { fail_with(errno_of_windows_error(GetLastError())); }

}  // namespace

// Through the system's calls, not the C runtime's stat: msvcrt.dll refuses the "?" of an
// extended-length path.
RegularFile::RegularFile(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) fail_with_last_error();
  // Refused before the open, since CreateFileW without backup semantics answers a folder with
  // "access denied", which would give the wrong reason.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) refuse_irregular(_S_IFDIR);
  // Sharing everything lets other programs write, rename or delete the file while it is open here.
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) fail_with_last_error();
  LARGE_INTEGER size{};
  const DWORD type = GetFileType(handle);
  if (type != FILE_TYPE_DISK) {
    // Closed by hand before the throw: the destructor does not run for an object whose constructor
    // throws.
    CloseHandle(handle);
    refuse_irregular(type == FILE_TYPE_PIPE ? _S_IFIFO : type == FILE_TYPE_CHAR ? _S_IFCHR : 0);
  }
  if (!GetFileSizeEx(handle, &size)) {
    // Taken before CloseHandle, which may overwrite the last error.
    const DWORD code = GetLastError();
    CloseHandle(handle);
    fail_with(errno_of_windows_error(code));
  }
  // On success the descriptor owns the handle, so the destructor's _close ends both; on failure
  // the handle is still ours to close. _O_BINARY keeps line ends and Ctrl-Z bytes as they are.
  fd_ = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd_ < 0) {
    CloseHandle(handle);
    fail_with(EMFILE);
  }
  size_ = static_cast<std::uint64_t>(size.QuadPart);
}

RegularFile::~RegularFile() { _close(fd_); }

std::size_t RegularFile::read_at(std::uint64_t offset, void* buffer, std::size_t count) const {
  // The position belongs to the descriptor, so two calls on one object must not run at the same
  // time here.
  if (_lseeki64(fd_, static_cast<__int64>(offset), SEEK_SET) < 0) fail_with(errno);
  std::size_t done = 0;
  while (done < count) {
    // _read returns an int, so one request stays at 1 GiB: 2.5 GiB takes two full rounds and one
    // of half a GiB.
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(count - done, 1u << 30));
    const int got = _read(fd_, static_cast<char*>(buffer) + done, chunk);
    if (got < 0) fail_with(errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

#else

RegularFile::RegularFile(const std::filesystem::path& path) {
  // Looked at before opening: opening a FIFO waits for a writer, opening a device can act on it.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) fail_with(errno);
  refuse_irregular(st.st_mode);
  // Should a FIFO take the file's place meanwhile, O_NONBLOCK keeps the open from waiting and
  // the check of the opened file refuses it.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) fail_with(errno);
  try {
    if (::fstat(fd_, &st) != 0) fail_with(errno);
    refuse_irregular(st.st_mode);
    // O_NONBLOCK was only for the open; the other flags are kept as they were.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) fail_with(errno);
  } catch (...) {
    ::close(fd_);
    throw;
  }
  // `st` now holds fstat's answer, so the size is that of the opened file, even if the name led
  // elsewhere at the first look.
  size_ = static_cast<std::uint64_t>(st.st_size);
}

RegularFile::~RegularFile() { ::close(fd_); }

std::size_t RegularFile::read_at(std::uint64_t offset, void* buffer, std::size_t count) const {
  std::size_t done = 0;
  while (done < count) {
    // pread takes its offset with each call and leaves the descriptor's position alone; a short
    // read continues at `offset + done`.
    const ssize_t got =
        ::pread(fd_, static_cast<char*>(buffer) + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail_with(errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

#endif

void refuse_larger_than(const RegularFile& file, std::uint64_t max_bytes) {
  // A file of exactly `max_bytes` passes.
  if (file.size() > max_bytes)
    throw std::runtime_error("ファイルが大きすぎます (" + std::to_string(file.size()) + " バイト、上限 " +
                             std::to_string(max_bytes) + " バイト)");
}

void read_whole_file(const RegularFile& file, std::vector<unsigned char>& bytes) {
  bytes.resize(static_cast<std::size_t>(file.size()));
  // Cut to what was really read: 100 bytes at opening and 60 left give 60. Bytes appended since
  // the opening are not read.
  bytes.resize(file.read_at(0, bytes.data(), bytes.size()));
}

void read_regular_file(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                       std::uint64_t max_bytes) {
  RegularFile file(path);
  // Before read_whole_file, so that a file over the limit costs no memory.
  refuse_larger_than(file, max_bytes);
  read_whole_file(file, bytes);
}
