#pragma once
// Files we write beside their target and move onto it in one rename once they are complete.
// Each has a unique short name, is created exclusively and never through a link, and stays
// locked while this program holds it, so a later run can tell our leftovers from files that a
// live run is still writing.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

class TemporaryFile {
 public:
  // Creates a new empty file in `folder`. Leftovers of runs that died there are removed first
  // (once per folder and program run). Throws std::system_error, or std::runtime_error with
  // lock_failure_text's text naming the folder when the folder's files cannot be locked.
  explicit TemporaryFile(const std::filesystem::path& folder);
  ~TemporaryFile();  // removes the file unless it was moved onto its target
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The file opened for binary writing; closed by move_onto() or the destructor.
  std::FILE* stream() const { return stream_; }
  // Appends `bytes`; throws std::system_error.
  void write(std::string_view bytes);
  // Moves the write position (whence as for fseek); throws std::system_error.
  void seek(std::int64_t offset, int whence);
  // The write position; throws std::system_error.
  std::int64_t tell() const;
  // Flushes the data to the disk and renames the file onto `target`, which it replaces; a link
  // at `target` is replaced, never followed. Throws std::system_error; the file is then removed
  // by the destructor and `target` stays as it was.
  void move_onto(const std::filesystem::path& target);

 private:
  void close_stream();

  std::filesystem::path path_;
  std::FILE* stream_ = nullptr;
  std::intptr_t lock_ = -1;  // what holds the lock: a descriptor, or a handle on Windows
  bool moved_ = false;
};

// True for names that TemporaryFile gives, so walks can pass over files in the making.
bool is_temporary_file_name(const std::filesystem::path& file_name);

// Removes the files of our naming pattern in `folder` that no running program holds.
// Failures are ignored: what cannot be removed now is tried again by a later run.
void remove_abandoned_temporary_files(const std::filesystem::path& folder);

// Removes every temporary file this program still holds and refuses new ones; for a front end
// that ends the program while a job runs or after an interrupt.
void remove_temporary_files_at_exit();
