// The only file that creates, locks and removes our temporary files through the system's calls.
#include "platform/temporary_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/folder_entries.h"
#include "platform/folder_lock.h"
#include "platform/path_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// ".photo-ledger-" + 16 hex digits + ".tmp": short, so that a target whose name is nearly as
// long as a name can be still has a temporary beside it; not a photo's extension, so a run
// that dies leaves nothing that a later walk would take for a photo.
constexpr std::string_view name_lead = ".photo-ledger-";
constexpr std::string_view name_tail = ".tmp";
constexpr std::size_t name_digits = 16;

[[noreturn]] void throw_errno(int code, const std::string& what) {
  throw std::system_error(code, std::generic_category(), what);
}

std::string unique_name() {
  static std::mutex mutex;
  static std::random_device device;
  static std::mt19937_64 generator(
      (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uint64_t value;
  {
    std::lock_guard lock(mutex);
    value = generator();
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string name(name_lead);
  for (std::size_t i = 0; i < name_digits; ++i, value >>= 4) name += digits[value & 0xF];
  name += name_tail;
  return name;
}

// The files this program holds, for the removal at an abnormal end, each with the handle its
// stream writes through while that is open (-1 otherwise).
struct Registry {
  std::mutex mutex;
  std::map<fs::path, std::intptr_t> live;
  std::set<fs::path> swept_folders;
  bool closed = false;
};

Registry& registry() {
  // Never destroyed: the removal may run from a quick exit while a worker still holds it.
  static Registry* instance = new Registry;
  return *instance;
}

// Registers the file that is about to be made; refuses once the program is ending. Returns
// whether `folder` still has to be swept in this run.
bool enter(const fs::path& folder, const fs::path& file) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.closed) throw std::system_error(ECANCELED, std::generic_category(), "終了処理中です");
  r.live.emplace(file, -1);
  return r.swept_folders.insert(folder).second;
}

// The handle of the file's open stream is known from `hold` until `let_go`, which comes
// before the stream is closed.
void hold(const fs::path& file, std::intptr_t handle) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (const auto it = r.live.find(file); it != r.live.end()) it->second = handle;
}

void let_go(const fs::path& file) { hold(file, -1); }

void leave(const fs::path& file) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.live.erase(file);
}

#ifdef _WIN32

// An open handle without sharing is the lock: nobody else can open or delete the file.
// An open handle cannot fail to lock on its own, so `lock_failed` stays false.
std::intptr_t create_locked(const fs::path& path, int& error, bool& /*lock_failed*/) {
  // DELETE lets the program end remove the file through this handle (remove_held).
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES;
    return -1;
  }
  return reinterpret_cast<std::intptr_t>(handle);
}

std::FILE* open_stream(std::intptr_t lock) {
  int fd = _open_osfhandle(lock, _O_BINARY | _O_WRONLY);
  return fd < 0 ? nullptr : _fdopen(fd, "wb");
}

// Once the stream is open it owns the handle: closing it ends the lock, which Windows needs
// before a rename.
constexpr bool stream_takes_lock = true;

void release(std::intptr_t lock) {
  if (lock != -1) CloseHandle(reinterpret_cast<HANDLE>(lock));
}

bool flush_to_disk(std::FILE* stream) { return _commit(_fileno(stream)) == 0; }

int seek_stream(std::FILE* stream, std::int64_t offset, int whence) { return _fseeki64(stream, offset, whence); }
std::int64_t tell_stream(std::FILE* stream) { return _ftelli64(stream); }

bool replace(const fs::path& from, const fs::path& to, int& error) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  error = EACCES;
  return false;
}

void remove_if_abandoned(const fs::path& path) { DeleteFileW(path.c_str()); }

// Not std::filesystem::remove, whose stat in msvcrt.dll refuses an extended-length path.
void remove_file(const fs::path& path) { DeleteFileW(path.c_str()); }

// A file still open cannot be deleted by its name, since its handle shares nothing: it is
// marked for deletion through the handle instead, and goes when the handle closes (at the
// latest as the process ends); with POSIX semantics, where the system has them, its name goes
// at once.
void remove_held(const fs::path& path, std::intptr_t handle) {
  if (handle == -1) {
    remove_file(path);
    return;
  }
  const auto file = reinterpret_cast<HANDLE>(handle);
  // FileDispositionInfoEx with FILE_DISPOSITION_FLAG_DELETE | _POSIX_SEMANTICS (Windows 10),
  // spelled out: MinGW-w64 declares them only for newer _WIN32_WINNT targets.
  struct {
    DWORD flags;
  } at_once{0x1 | 0x2};
  if (SetFileInformationByHandle(file, static_cast<FILE_INFO_BY_HANDLE_CLASS>(21), &at_once, sizeof at_once)) return;
  FILE_DISPOSITION_INFO on_close{TRUE};
  SetFileInformationByHandle(file, FileDispositionInfo, &on_close, sizeof on_close);
}

#else

bool same_file(int fd, const fs::path& path) {
  struct stat ours, named;
  return ::fstat(fd, &ours) == 0 && ::lstat(path.c_str(), &named) == 0 && ours.st_dev == named.st_dev &&
         ours.st_ino == named.st_ino;
}

std::intptr_t create_locked(const fs::path& path, int& error, bool& lock_failed) {
  for (;;) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = errno;
      return -1;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
      // A folder without locks (a network share with no lock service) takes no file of ours:
      // the one just made goes, and so does every later try.
      error = errno;
      lock_failed = true;
      if (same_file(fd, path)) ::unlink(path.c_str());
      ::close(fd);
      return -1;
    }
    // A sweeping run may have taken the file between open and lock and removed it: then
    // the name must still lead to our file, or we start again under the same name.
    if (same_file(fd, path)) return fd;
    ::close(fd);
  }
}

// A second descriptor for the stream; the first keeps the lock until the file is moved.
std::FILE* open_stream(std::intptr_t lock) {
  int fd = ::fcntl(static_cast<int>(lock), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "wb");
  if (stream == nullptr) ::close(fd);
  return stream;
}

constexpr bool stream_takes_lock = false;

void release(std::intptr_t lock) {
  if (lock >= 0) ::close(static_cast<int>(lock));
}

bool flush_to_disk(std::FILE* stream) { return ::fsync(::fileno(stream)) == 0; }

int seek_stream(std::FILE* stream, std::int64_t offset, int whence) {
  return ::fseeko(stream, static_cast<off_t>(offset), whence);
}
std::int64_t tell_stream(std::FILE* stream) { return ::ftello(stream); }

void remove_file(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// The name goes at once; the open descriptors keep the file until they close.
void remove_held(const fs::path& path, std::intptr_t /*handle*/) { remove_file(path); }

bool replace(const fs::path& from, const fs::path& to, int& error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = errno;
  return false;
}

void remove_if_abandoned(const fs::path& path) {
  // Only a regular file is ours; opening a device or a FIFO can have effects of its own.
  struct stat first;
  if (::lstat(path.c_str(), &first) != 0 || !S_ISREG(first.st_mode)) return;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held, named;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
      ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
    ::unlink(path.c_str());
  ::close(fd);
}

#endif

}  // namespace

bool is_temporary_file_name(const fs::path& file_name) {
  const std::string name = utf8_of(file_name);
  if (name.size() != name_lead.size() + name_digits + name_tail.size()) return false;
  if (!name.starts_with(name_lead) || !name.ends_with(name_tail)) return false;
  for (std::size_t i = name_lead.size(); i < name_lead.size() + name_digits; ++i) {
    char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void remove_abandoned_temporary_files(const fs::path& folder) {
  std::error_code ec;
  for (const fs::directory_entry& entry : folder_entries(folder, ec))
    if (is_temporary_file_name(entry.path().filename())) remove_if_abandoned(entry.path());
}

void remove_temporary_files_at_exit() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.closed = true;
  for (const auto& [path, handle] : r.live) remove_held(path, handle);
  r.live.clear();
}

TemporaryFile::TemporaryFile(const fs::path& folder) {
  const fs::path where = folder.empty() ? fs::path(".") : folder;
  for (;;) {
    path_ = where / unique_name();
    if (enter(where, path_)) remove_abandoned_temporary_files(where);
    int error = 0;
    bool lock_failed = false;
    lock_ = create_locked(path_, error, lock_failed);
    if (lock_ != -1) break;
    leave(path_);
    if (lock_failed) throw std::runtime_error(lock_failure_text(error, utf8_of(where)));
    if (error != EEXIST) throw_errno(error, "一時ファイルを作成できません (" + utf8_of(path_) + ")");
  }
  stream_ = open_stream(lock_);
  if (stream_ == nullptr) {
    const int error = errno;
    remove_file(path_);
    release(lock_);
    leave(path_);
    throw_errno(error, "一時ファイルを作成できません (" + utf8_of(path_) + ")");
  }
  hold(path_, lock_);
  if (stream_takes_lock) lock_ = -1;
}

TemporaryFile::~TemporaryFile() {
  if (stream_ != nullptr) {
    let_go(path_);
    std::fclose(stream_);
  }
  if (!moved_) {
    remove_file(path_);
  }
  release(lock_);
  leave(path_);
}

void TemporaryFile::write(std::string_view bytes) {
  if (stream_ == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
    throw_errno(errno, "書き込みに失敗しました (" + utf8_of(path_) + ")");
}

void TemporaryFile::seek(std::int64_t offset, int whence) {
  if (stream_ == nullptr || seek_stream(stream_, offset, whence) != 0)
    throw_errno(errno, "書き込みに失敗しました (" + utf8_of(path_) + ")");
}

std::int64_t TemporaryFile::tell() const {
  std::int64_t position = stream_ == nullptr ? -1 : tell_stream(stream_);
  if (position < 0) throw_errno(errno, "書き込みに失敗しました (" + utf8_of(path_) + ")");
  return position;
}

void TemporaryFile::close_stream() {
  // Every buffered byte reaches the disk before the name changes, and a failure that shows
  // only at the last flush or at the close (a full disk) is caught here.
  const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_) && flush_to_disk(stream_);
  const int error = errno;
  let_go(path_);
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!flushed || !closed) throw_errno(flushed ? errno : error, "書き込みに失敗しました (" + utf8_of(path_) + ")");
}

void TemporaryFile::move_onto(const fs::path& target) {
  if (stream_ == nullptr) throw_errno(EBADF, "書き込みに失敗しました (" + utf8_of(path_) + ")");
  close_stream();
  int error = 0;
  if (!replace(path_, target, error)) throw_errno(error, "保存できません (" + utf8_of(target) + ")");
  moved_ = true;
}
