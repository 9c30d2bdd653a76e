#pragma once
// Where each member of a ZIP archive lies, read from the central directory and the local
// headers ourselves: libzip tells no offsets, and a hostile archive can point many entries at
// the same data.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct MemberSpan {
  std::string name;              // as stored, for messages
  std::uint64_t begin = 0;       // the local header's offset
  std::uint64_t end = 0;         // past the member's compressed data
  std::uint64_t size = 0;        // the uncompressed size the archive declares
};

// The members in central-directory order. Throws std::runtime_error when the directory or a
// local header cannot be read.
std::vector<MemberSpan> member_spans(const std::filesystem::path& archive);

// The first two members whose spans overlap (in offset order), if any.
std::optional<std::pair<MemberSpan, MemberSpan>> overlapping_members(std::vector<MemberSpan> spans);
