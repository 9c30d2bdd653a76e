#pragma once
// The proof of a build just before it is swapped in: the work folder holds exactly the files
// the run wrote, each of the size written, each copy with the bytes it was written with.
// Whatever took them meanwhile (a folder removed under the run, a full medium that lost a
// write, a hand in the folder) fails the run before the earlier delivery is touched.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_times.h"

struct WrittenFile {
  std::string name;                    // below the work folder, with "/"
  std::uint64_t size = 0;
  std::optional<std::uint64_t> hash;   // XXH3-64 of a copy's bytes
  std::optional<FileTime> modified;    // a copy's modification time, as it was given
};

// Throws std::runtime_error "納品データを確認できませんでした: {what}" unless every written file
// is a regular file itself (no link) of its size, hash and modification time, every folder holding one a plain
// folder, and those folders (the work folder among them) hold nothing else. {what} names the
// first difference, and how many more there are. The copies are read back on `readers` threads.
void prove_build(const std::filesystem::path& work, const std::vector<WrittenFile>& written, unsigned readers = 1);
