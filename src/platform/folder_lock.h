#pragma once
// An advisory lock on a folder itself, held while one run works in it. Nothing is created in
// the folder: a delivery folder goes onto the delivery media as it is, where a stray lock file
// would fail the checker.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

class FolderLock {
 public:
  // Takes the lock without waiting; nothing when another run holds it. Throws std::system_error
  // when the folder cannot be opened.
  static std::optional<FolderLock> try_lock(const std::filesystem::path& folder);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();  // releases the lock

 private:
  explicit FolderLock(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_ = -1;  // a descriptor, or a mutex handle on Windows
};

// An advisory lock on a file of its own beside what it guards: writers of one file take turns
// through it. The lock file lives only while the lock is held, so the folder looks as it did; a
// writer that locked a file another has just removed tries again.
class FileLock {
 public:
  // Takes the lock without waiting; nothing when another holds it. Throws std::runtime_error
  // naming the lock file, with the reason, when it cannot be created or locked.
  static std::optional<FileLock> try_lock(const std::filesystem::path& lock_file);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();  // removes the lock file and releases the lock

 private:
  FileLock(std::filesystem::path path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}
  std::filesystem::path path_;
  std::intptr_t handle_ = -1;  // a descriptor, or a file handle on Windows
};

// "ファイルをロックできません（{reason}）: {place}（{the system's message}）", the text of a lock the
// system refuses (ENOLCK: "このフォルダではファイルのロックが使えません").
std::string lock_failure_text(int errno_value, const std::string& place);
