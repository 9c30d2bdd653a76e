#pragma once
// The copy of a checked photo into the delivery: the bytes the check hashed, or none, and the
// original's modification time, as an ordinary copy keeps it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/file_times.h"

struct CopiedFile {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;  // XXH3-64 of the bytes written
  FileTime original_modified;  // the original's modification time
  FileTime modified;           // the copy's, as its file system keeps it
};

// Writes the photo at `from` to the new file `to` byte for byte in fixed blocks, reading it
// once and hashing what it writes, then gives the copy the original's modification time and
// reads it back. Throws std::runtime_error when reading or writing fails, when the copy's time
// is not the original's (to the 2 seconds of FAT), and "確認後に写真が変更されました: {photo}"
// when the hash is not `checked_hash`, the one the check took; `photo` names it as the findings
// do. What lies on the disk afterwards is proved with the rest of the build, just before the swap.
CopiedFile copy_checked_photo(const std::filesystem::path& from, const std::filesystem::path& to,
                              std::uint64_t checked_hash, const std::string& photo);
// The same for a file that had no check: any bytes it holds are copied.
CopiedFile copy_kept_file(const std::filesystem::path& from, const std::filesystem::path& to);
