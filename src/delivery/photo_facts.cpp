#include "delivery/photo_facts.h"

#include <libexif/exif-data.h>
#include <xxhash.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "photo/exif_block.h"
#include "photo/heif_support.h"
#include "photo/jpeg_decoder.h"
#include "photo/jpeg_segments.h"
#include "photo/photo_limits.h"
#include "platform/regular_file.h"

namespace {

// The first EXIF APP1 before the image data.
std::string_view jpeg_exif(std::string_view data) {
  std::string_view exif;
  for_each_jpeg_segment(data, [&](const JpegSegment& segment) {
    const std::string_view payload = data.substr(segment.offset, segment.length);
    if (segment.marker != 0xE1 || payload.size() <= 6 || payload.substr(0, 6) != std::string_view("Exif\0\0", 6))
      return true;
    exif = payload;
    return false;
  });
  return exif;
}

// The stored size, and whether the photo decodes: at 1/8 every coded bit is read all the same.
void decode_jpeg(std::string_view data, PhotoFacts& facts) {
  try {
    JpegDecoder decoder(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    decoder.read_through(8);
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

void read_exif(std::string_view block, PhotoFacts& facts) {
  if (block.empty()) return;
  // Only the file's own entries: the defaults would add a DateTime a photo does not have.
  const ExifDataPtr data = load_exif_entries(block);
  if (!data) return;
  facts.date_time_original = entry_date(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
  facts.date_time = entry_date(data->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME);
  facts.software = entry_text(data->ifd[EXIF_IFD_0], EXIF_TAG_SOFTWARE);
}

}  // namespace

PhotoFacts read_photo_facts(const std::filesystem::path& path) {
  // A FIFO or device under a photo's name is refused rather than read.
  std::vector<unsigned char> bytes;
  read_regular_file(path, bytes);
  return photo_facts_of(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

PhotoFacts photo_facts_of(std::string_view data) {
  PhotoFacts facts;
  facts.byte_count = data.size();
  facts.hash = XXH3_64bits(data.data(), data.size());
  if (looks_like_jpeg(reinterpret_cast<const unsigned char*>(data.data()), data.size())) {
    facts.format = PhotoFormat::jpeg;
    decode_jpeg(data, facts);
    read_exif(jpeg_exif(data), facts);
  } else if (looks_like_heif(reinterpret_cast<const unsigned char*>(data.data()), data.size())) {
    facts.format = PhotoFormat::heif;
  }
  return facts;
}

bool decodes(const PhotoFacts& facts) {
  return facts.format == PhotoFormat::jpeg && facts.over_limit.empty() && !facts.damaged;
}

std::optional<ShootDateTime> delivery_shoot_date(const PhotoFacts& facts) {
  return facts.date_time_original ? facts.date_time_original : facts.date_time;
}
