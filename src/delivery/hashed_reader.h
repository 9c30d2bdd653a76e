#pragma once
// A photo file read front to back in fixed blocks, each block hashed (XXH3-64) as it is handed
// out: what the check decodes and what the copy writes are the bytes the hash covers, and no
// file is ever held whole.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class RegularFile;

class HashedReader {
 public:
  static constexpr std::size_t block_size = 256 * 1024;

  // Reads `file`, which must outlive the reader.
  explicit HashedReader(const RegularFile& file);
  ~HashedReader();
  HashedReader(const HashedReader&) = delete;
  HashedReader& operator=(const HashedReader&) = delete;

  // The file's next bytes, hashed; empty at the end. Valid until the next call. Throws
  // std::runtime_error with the system's message when the read fails.
  std::span<const unsigned char> next();
  // Reads what is left, so that the hash covers the whole file.
  void read_to_end();

  // Of the bytes handed out so far.
  std::uint64_t hash() const;
  std::uint64_t bytes_read() const { return offset_; }

 private:
  struct HashState;
  const RegularFile& file_;
  std::vector<unsigned char> block_;
  std::unique_ptr<HashState> hash_;
  std::uint64_t offset_ = 0;
  bool at_end_ = false;
};
