/*
 * Reads a ZIP archive's directory straight from its bytes and reports where each member lies in
 * the file, so that members sharing bytes can be found. member_spans locates the central directory
 * through the end record, walks its headers and looks up each local header to learn where the data
 * ends. overlapping_members then compares the spans. Numbers are decoded by little_endian and file
 * ranges checked by ArchiveFile::read, so a record that is cut off ends in an exception.
 */
#include "tools/zip_layout.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/regular_file.h"

namespace fs = std::filesystem;

namespace {

// Signatures are compared as little-endian numbers: 0x06054b50 stands in the file as the bytes 50
// 4B 05 06.
constexpr std::uint32_t end_signature = 0x06054b50;            // end of central directory
constexpr std::uint32_t zip64_locator_signature = 0x07064b50;  // locator of the ZIP64 end
constexpr std::uint32_t zip64_end_signature = 0x06064b50;
constexpr std::uint32_t central_signature = 0x02014b50;
constexpr std::uint32_t local_signature = 0x04034b50;
constexpr std::size_t end_size = 22;
constexpr std::size_t max_comment = 0xFFFF;
constexpr std::uint16_t zip64_extra_id = 0x0001;

std::runtime_error damaged(const std::string& what) {
  return std::runtime_error("ZIPファイルの目次を読めません: " + what);
}

// Goes from the last byte down, so the bytes 34 12 give 0x12, then 0x1234. The unsigned char cast
// keeps bytes from 0x80 up from being sign-extended.
std::uint64_t little_endian(const std::string& bytes, std::size_t at, std::size_t width) {
  if (at + width > bytes.size()) throw damaged("レコードが途中で切れています");
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

RegularFile open_archive(const fs::path& path) {
  try {
    return RegularFile(path);
  } catch (const std::runtime_error&) {
    throw damaged("ファイルを開けません");
  }
}

class ArchiveFile {
 public:
  explicit ArchiveFile(const fs::path& path) : file_(open_archive(path)) {}
  std::uint64_t size() const { return file_.size(); }
  std::string read(std::uint64_t at, std::uint64_t length) const {
    // Compares with the space left instead of adding, since at + length could overflow. It also
    // comes before the allocation, so a bogus length claims no memory.
    if (at > size() || length > size() - at) throw damaged("レコードがファイルの終わりを越えています");
    std::string bytes(length, '\0');
    try {
      if (file_.read_at(at, bytes.data(), bytes.size()) == bytes.size()) return bytes;
    } catch (const std::runtime_error&) {
      // as a short read, below
    }
    throw damaged("読み込みに失敗しました");
  }

 private:
  RegularFile file_;
};

// Both values are the archive's own claims; they are checked when the directory is read.
struct Directory {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

Directory find_directory(ArchiveFile& file) {
  if (file.size() < end_size) throw damaged("終端レコードがありません");
  // The comment after the end record has at most 65535 bytes, so the record starts within the last
  // 65557.
  const std::uint64_t tail_length = std::min<std::uint64_t>(file.size(), end_size + max_comment);
  const std::uint64_t tail_start = file.size() - tail_length;
  const std::string tail = file.read(tail_start, tail_length);
  // Searches backwards from the last place where a whole record fits: offset 78 in a 100-byte
  // file.
  for (std::size_t at = tail.size() - end_size + 1; at-- > 0;) {
    if (little_endian(tail, at, 4) != end_signature) continue;
    Directory d{little_endian(tail, at + 16, 4), little_endian(tail, at + 12, 4)};
    const std::uint64_t end_offset = tail_start + at;
    // The ZIP64 locator, if there is one, takes the 20 bytes right before the end record. Its
    // 64-bit values then replace those read above.
    if (end_offset >= 20) {
      const std::string locator = file.read(end_offset - 20, 20);
      if (little_endian(locator, 0, 4) == zip64_locator_signature) {
        const std::string end64 = file.read(little_endian(locator, 8, 8), 56);
        if (little_endian(end64, 0, 4) != zip64_end_signature) throw damaged("ZIP64の終端レコードが壊れています");
        d = {little_endian(end64, 48, 8), little_endian(end64, 40, 8)};
      }
    }
    return d;
  }
  throw damaged("終端レコードがありません");
}

// The 64-bit values that a central header leaves to its ZIP64 extra field, in their order.
void read_zip64_extra(const std::string& extra, bool need_size, bool need_compressed, bool need_offset,
                      std::uint64_t& size, std::uint64_t& compressed, std::uint64_t& offset) {
  // Each field is an id and a length, two bytes each, followed by its data; fewer than 4 leftover
  // bytes are ignored.
  for (std::size_t at = 0; at + 4 <= extra.size();) {
    const auto id = little_endian(extra, at, 2);
    const auto length = little_endian(extra, at + 2, 2);
    if (id == zip64_extra_id) {
      std::size_t field = at + 4;
      // Only values missing from the header are stored, without gaps. If size and offset are
      // needed, size is at at + 4 and offset at at + 12; if only offset is, it is at at + 4.
      if (need_size) size = little_endian(extra, std::exchange(field, field + 8), 8);
      if (need_compressed) compressed = little_endian(extra, std::exchange(field, field + 8), 8);
      if (need_offset) offset = little_endian(extra, std::exchange(field, field + 8), 8);
      return;
    }
    at += 4 + length;
  }
  if (need_size || need_compressed || need_offset) throw damaged("ZIP64の拡張フィールドがありません");
}

}  // namespace

std::vector<MemberSpan> member_spans(const fs::path& archive) {
  ArchiveFile file(archive);
  const Directory directory = find_directory(file);
  const std::string central = file.read(directory.offset, directory.size);
  std::vector<MemberSpan> spans;
  // The directory's bytes decide how many members there are, as for libzip: the count of the
  // end record is cut to 16 bits by some writers.
  for (std::size_t at = 0; at < central.size();) {
    if (little_endian(central, at, 4) != central_signature) throw damaged("セントラルディレクトリが壊れています");
    std::uint64_t compressed = little_endian(central, at + 20, 4);
    std::uint64_t size = little_endian(central, at + 24, 4);
    const auto name_length = little_endian(central, at + 28, 2);
    const auto extra_length = little_endian(central, at + 30, 2);
    const auto comment_length = little_endian(central, at + 32, 2);
    std::uint64_t offset = little_endian(central, at + 42, 4);
    // Checked before substr, which would quietly shorten a name that runs past the directory's
    // end.
    if (at + 46 + name_length + extra_length > central.size()) throw damaged("セントラルディレクトリが壊れています");
    MemberSpan span;
    span.name = central.substr(at + 46, name_length);
    // 0xFFFFFFFF in a 32-bit field means that the real value is in the ZIP64 extra field.
    read_zip64_extra(central.substr(at + 46 + name_length, extra_length), size == 0xFFFFFFFF,
                     compressed == 0xFFFFFFFF, offset == 0xFFFFFFFF, size, compressed, offset);
    const std::string local = file.read(offset, 30);
    if (little_endian(local, 0, 4) != local_signature) throw damaged("ローカルヘッダが壊れています: " + span.name);
    span.begin = offset;
    // Name and extra lengths come from the local header because they may differ from the central
    // ones. Offset 100, a 5-byte name, no extra and 20 data bytes give 155, the first byte after
    // the member.
    span.end = offset + 30 + little_endian(local, 26, 2) + little_endian(local, 28, 2) + compressed;
    span.size = size;
    spans.push_back(std::move(span));
    at += 46 + name_length + extra_length + comment_length;
  }
  return spans;
}

std::optional<std::pair<MemberSpan, MemberSpan>> overlapping_members(std::vector<MemberSpan> spans) {
  // Once sorted by begin, neighbours suffice: a span reaching into any later one also reaches into
  // the next. 0-50 and 50-80 only touch; 0-50 and 40-80 overlap.
  std::sort(spans.begin(), spans.end(), [](const MemberSpan& a, const MemberSpan& b) { return a.begin < b.begin; });
  for (std::size_t i = 1; i < spans.size(); ++i)
    if (spans[i].begin < spans[i - 1].end) return std::pair{spans[i - 1], spans[i]};
  return std::nullopt;
}
