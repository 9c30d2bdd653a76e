#pragma once
// Reading files the program only expects to be regular files (photos, the project file, the
// settings file). Anything else put under such a name, a FIFO, a device or a socket, is refused
// before it is opened, so it can neither block the program nor feed it endless data.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

class RegularFile {
 public:
  // Opens the file to read. A link is followed, but only to a regular file. Throws
  // std::runtime_error with the bare reason: the system's message, or "通常のファイルではありません"
  // with the kind of file it is.
  explicit RegularFile(const std::filesystem::path& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // The size when the file was opened.
  std::uint64_t size() const { return size_; }
  // Reads up to `count` bytes from `offset`; fewer only at the end of the file. Throws
  // std::runtime_error with the system's message when the read fails.
  std::size_t read_at(std::uint64_t offset, void* buffer, std::size_t count) const;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Throws std::runtime_error "ファイルが大きすぎます (...)" when `file` held more than `max_bytes`
// when it was opened.
void refuse_larger_than(const RegularFile& file, std::uint64_t max_bytes);
// Reads what an open file holds into `bytes` (its capacity is kept for the next file); a file
// that shrank meanwhile gives what it still holds. Throws like RegularFile::read_at.
void read_whole_file(const RegularFile& file, std::vector<unsigned char>& bytes);

// Reads the whole file into `bytes` (its capacity is kept for the next file). Throws like
// RegularFile, and when the file holds more than `max_bytes`.
void read_regular_file(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                       std::uint64_t max_bytes = UINT64_MAX);
