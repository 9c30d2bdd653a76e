/*
 * Finds the EXIF block of a JPEG or HEIC photo and brings both to one form, the "Exif" header
 * followed by TIFF data, so later parsing need not know the container. The format is chosen from
 * the leading bytes, not from the file name. A HEIC goes through libheif, either over callbacks
 * that read the open file or over bytes in memory, and both routes end in the same extraction.
 * Other formats give an empty block.
 */
#include "photo/exif_block.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "photo/heif_support.h"
#include "photo/jpeg_segments.h"
#include "platform/regular_file.h"

namespace {

constexpr char exif_header[] = "Exif\0\0";
// Passed explicitly, because building a string from the bare literal would stop at its first NUL
// and lose both zero bytes.
constexpr size_t exif_header_size = 6;

// libheif reads the container through this, so only the boxes libheif asks for are read.
struct FileSource {
  const RegularFile* file;
  std::uint64_t position;
};

const heif_reader file_reader = {
    1,
    [](void* user) -> int64_t { return static_cast<int64_t>(static_cast<FileSource*>(user)->position); },
    [](void* data, size_t size, void* user) -> int {
      auto* s = static_cast<FileSource*>(user);
      try {
        // A short read counts as a failure, and the position then stays where it was.
        if (s->file->read_at(s->position, data, size) < size) return 1;
      } catch (const std::exception&) {
        return 1;  // no exception may cross libheif
      }
      s->position += size;
      return 0;
    },
    [](int64_t position, void* user) -> int {
      auto* s = static_cast<FileSource*>(user);
      // Seeking exactly to the end is allowed; only positions beyond it fail.
      if (position < 0 || static_cast<std::uint64_t>(position) > s->file->size()) return 1;
      s->position = static_cast<std::uint64_t>(position);
      return 0;
    },
    [](int64_t target_size, void* user) -> heif_reader_grow_status {
      // The file is complete from the start, so the answer is final at once and libheif never has
      // to wait for more data.
      return static_cast<std::uint64_t>(target_size) > static_cast<FileSource*>(user)->file->size()
                 ? heif_reader_grow_status_size_beyond_eof
                 : heif_reader_grow_status_size_reached;
    },
};

// The EXIF block of the primary image of a container libheif has read.
std::string heic_exif_block(heif_context* ctx) {
  heif_image_handle* raw_handle = nullptr;
  check_heif(heif_context_get_primary_image_handle(ctx, &raw_handle), "HEIFファイルに主画像がありません");
  HeifHandlePtr handle(raw_handle);
  heif_item_id id = 0;
  // Asks for one ID at most, so only the first Exif block counts.
  if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) < 1) return "";
  std::string block(heif_image_handle_get_metadata_size(handle.get(), id), '\0');
  check_heif(heif_image_handle_get_metadata(handle.get(), id, block.data()), "EXIFを読み込めません");
  // The block opens with a 4-byte big-endian offset from its end to the TIFF header.
  if (block.size() < 4) return "";
  auto b = reinterpret_cast<const unsigned char*>(block.data());
  // Widened to 64 bits before shifting, so a high first byte cannot reach an int's sign bit and
  // adding 4 later cannot wrap.
  uint64_t offset = (uint64_t{b[0]} << 24) | (uint64_t{b[1]} << 16) | (uint64_t{b[2]} << 8) | b[3];
  // With a 20-byte block, offset 6 puts the TIFF data at byte 10, while offset 16 would leave
  // nothing and gives "".
  if (offset >= block.size() - 4) return "";
  return std::string(exif_header, exif_header_size) + block.substr(4 + offset);
}

std::string heic_exif_block(const RegularFile& file) {
  ensure_heif_ready();
  // Declared before the context, so it is destroyed after it: libheif keeps a pointer to it for
  // later reads.
  FileSource source{&file, 0};
  HeifContextPtr ctx(heif_context_alloc());
  check_heif(heif_context_read_from_reader(ctx.get(), &file_reader, &source, nullptr), "HEIFファイルを読み込めません");
  return heic_exif_block(ctx.get());
}

std::string heic_exif_block(const unsigned char* data, std::size_t size) {
  ensure_heif_ready();
  HeifContextPtr ctx(heif_context_alloc());
  // libheif works on the caller's bytes directly; they must stay in place until the context is
  // gone, which is before this call returns.
  check_heif(heif_context_read_from_memory_without_copy(ctx.get(), data, size, nullptr), "HEIFファイルを読み込めません");
  return heic_exif_block(ctx.get());
}

}  // namespace

ExifDataPtr load_exif_entries(std::string_view exif_block) {
  ExifDataPtr data(exif_data_new());
  if (!data) return data;
  // Both options must be off before the load, as they act while the entries are parsed.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(exif_block.data()),
                      static_cast<unsigned int>(exif_block.size()));
  return data;
}

std::string exif_entry_text(const ExifEntry* entry) {
  if (!entry || !entry->data || entry->size == 0) return "";
  const char* text = reinterpret_cast<const char*>(entry->data);
  // An entry may fill its whole size without a terminating NUL, so the search is bounded by that
  // size.
  return std::string(text, strnlen(text, entry->size));
}

std::string read_exif_block(const std::filesystem::path& path) {
  const RegularFile file(path);
  std::array<unsigned char, 12> head{};
  // A file shorter than 12 bytes gives a smaller count, and the checks see only the bytes really
  // read.
  const size_t got = file.read_at(0, head.data(), head.size());
  if (looks_like_jpeg(head.data(), got)) return read_jpeg_metadata(file).exif;
  if (looks_like_heif(head.data(), got)) return heic_exif_block(file);
  return "";
}

std::string exif_block_of(const unsigned char* data, std::size_t size) {
  if (looks_like_jpeg(data, size))
    return read_jpeg_metadata(std::string_view(reinterpret_cast<const char*>(data), size)).exif;
  if (looks_like_heif(data, size)) return heic_exif_block(data, size);
  return "";
}
