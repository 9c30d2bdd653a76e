#pragma once
// The copy of a checked photo into the delivery: the bytes the check hashed, or none.
#include <cstdint>
#include <filesystem>
#include <string>

// Writes the photo at `from` to the new file `to` byte for byte in fixed blocks, reading it
// once and hashing what it writes. Throws std::runtime_error when reading or writing fails, and
// "確認後に写真が変更されました: {photo}" when the hash is not `checked_hash`, the one the check
// took; `photo` names it as the findings do. Returns the size written. What lies on the disk
// afterwards is proved with the rest of the build, just before the swap.
std::uint64_t copy_checked_photo(const std::filesystem::path& from, const std::filesystem::path& to,
                                 std::uint64_t checked_hash, const std::string& photo);
