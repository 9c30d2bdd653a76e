/*
 * Recognises a photo's format from its first bytes and gathers what the file itself tells. A JPEG
 * has its metadata read by read_exif and its image data decoded by decode_jpeg; the other formats
 * are only hashed. The decoder and the final read_to_end share one HashedReader, so the hash
 * covers the file from start to end wherever the decoder stops.
 */
#include "delivery/photo_facts.h"

#include <libexif/exif-data.h>

#include <array>
#include <string_view>

#include "delivery/hashed_reader.h"
#include "photo/exif_block.h"
#include "photo/heif_support.h"
#include "photo/jpeg_decoder.h"
#include "photo/jpeg_segments.h"
#include "photo/photo_limits.h"
#include "platform/regular_file.h"

namespace {

// The stored size, and whether the photo decodes: at 1/8 every coded bit is read all the same.
void decode_jpeg(HashedReader& reader, PhotoFacts& facts) {
  try {
    // The decoder pulls its input from the reader, so the bytes it decodes are hashed in the same
    // pass.
    JpegDecoder decoder([&reader] { return reader.next(); });
    decoder.read_through(8);
    // Set only after the read went through, so a damaged photo or one over a limit keeps 0 for
    // both sizes.
    facts.width = decoder.width();
    facts.height = decoder.height();
  } catch (const PhotoLimitExceeded& e) {
    facts.over_limit = e.what();
  } catch (const JpegDataError&) {
    facts.damaged = true;
  }
}

std::string entry_text(ExifContent* ifd, ExifTag tag) {
  return ifd ? exif_entry_text(exif_content_get_entry(ifd, tag)) : "";
}

std::optional<ShootDateTime> entry_date(ExifContent* ifd, ExifTag tag) {
  const std::string text = entry_text(ifd, tag);
  if (text.empty()) return std::nullopt;
  return parse_exif_datetime(text);
}

// A SHORT or LONG entry, as PixelXDimension may be either.
std::optional<int> dimension(ExifContent* ifd, ExifTag tag, ExifByteOrder order) {
  ExifEntry* entry = ifd ? exif_content_get_entry(ifd, tag) : nullptr;
  // One single value is expected; the size checks below make sure that its 2 or 4 bytes are there
  // before they are read.
  if (entry == nullptr || entry->components != 1 || entry->data == nullptr) return std::nullopt;
  if (entry->format == EXIF_FORMAT_SHORT && entry->size >= 2) return exif_get_short(entry->data, order);
  if (entry->format == EXIF_FORMAT_LONG && entry->size >= 4) {
    const ExifLong value = exif_get_long(entry->data, order);
    // The bound keeps the unsigned value within int: 4000 passes, while 4,000,000,000 gives
    // nothing.
    if (value <= 1'000'000) return static_cast<int>(value);
  }
  return std::nullopt;
}

void read_exif(std::string_view block, PhotoFacts& facts) {
  if (block.empty()) return;
  // Only the file's own entries: the defaults would add a DateTime a photo does not have.
  const ExifDataPtr data = load_exif_entries(block);
  if (!data) return;
  facts.shoot_date = exif_shoot_date(block);
  facts.date_time_original = entry_date(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
  facts.date_time = entry_date(data->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME);
  facts.software = entry_text(data->ifd[EXIF_IFD_0], EXIF_TAG_SOFTWARE);
  facts.date_time_original_text = entry_text(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
  // Only the quoted text falls back to IFD0; date_time_original keeps to the Exif sub-IFD.
  if (facts.date_time_original_text.empty())
    facts.date_time_original_text = entry_text(data->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME_ORIGINAL);
  facts.date_time_text = entry_text(data->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME);
  // The bytes of the two dimensions can only be put together in the byte order of the block.
  const ExifByteOrder order = exif_data_get_byte_order(data.get());
  facts.exif_width = dimension(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_PIXEL_X_DIMENSION, order);
  facts.exif_height = dimension(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_PIXEL_Y_DIMENSION, order);
}

}  // namespace

PhotoRead read_photo(const std::filesystem::path& path) {
  // A FIFO or device under a photo's name is refused rather than read.
  const RegularFile file(path);
  PhotoRead read;
  PhotoFacts& facts = read.facts;
  facts.byte_count = file.size();
  // Checked before any content is read. A file over the limit returns with its size and the
  // limit's text, but with format `other` and no hash.
  try {
    check_photo_file_size(file.size());
  } catch (const PhotoLimitExceeded& e) {
    facts.over_limit = e.what();
    return read;
  }
  std::array<unsigned char, 12> head{};
  // Fewer than 12 bytes may come back, so the format tests go by `got` and not by the array's
  // size.
  const std::size_t got = file.read_at(0, head.data(), head.size());
  HashedReader reader(file);
  if (looks_like_jpeg(head.data(), got)) {
    facts.format = PhotoFormat::jpeg;
    // Takes the file and not the reader, so the reader still starts at offset 0 and hashes these
    // bytes once.
    JpegMetadata metadata = read_jpeg_metadata(file);
    read_exif(metadata.exif, facts);
    read.xmp_packet = std::move(metadata.xmp);
    decode_jpeg(reader, facts);
  } else if (looks_like_heif(head.data(), got)) {
    facts.format = PhotoFormat::heif;
  } else if (got >= 4 && ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) ||
                          (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42))) {
    facts.format = PhotoFormat::tiff;  // a reference drawing may be one; there is no TIFF decoder to check it
  }
  reader.read_to_end();  // the bytes after the image data too
  // Replaces the size taken at opening with the count of bytes hashed, so that size and hash speak
  // of the same bytes.
  facts.byte_count = reader.bytes_read();
  facts.hash = reader.hash();
  return read;
}

PhotoFacts read_photo_facts(const std::filesystem::path& path) { return read_photo(path).facts; }

// False for HEIF and TIFF, which are recognised but not decoded here.
bool decodes(const PhotoFacts& facts) {
  return facts.format == PhotoFormat::jpeg && facts.over_limit.empty() && !facts.damaged;
}

std::optional<ShootDateTime> delivery_shoot_date(const PhotoFacts& facts) {
  return facts.shoot_date.date;
}
