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
#include "photo/jpeg_segments.h"
#include "platform/regular_file.h"

namespace {

struct JpegHeaders {
  std::string_view exif;  // the APP1 payload starting "Exif\0\0"
  int width = 0, height = 0;
};

// The first EXIF APP1 and the frame header, before the image data.
JpegHeaders jpeg_headers(std::string_view data) {
  JpegHeaders headers;
  for_each_jpeg_segment(data, [&](const JpegSegment& segment) {
    const std::string_view payload = data.substr(segment.offset, segment.length);
    const int marker = segment.marker;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (marker == 0xE1 && headers.exif.empty() && payload.size() > 6 && payload.substr(0, 6) == std::string_view("Exif\0\0", 6))
      headers.exif = payload;
    else if (frame && payload.size() >= 5) {
      const auto byte = [&payload](std::size_t k) { return static_cast<int>(static_cast<unsigned char>(payload[k])); };
      headers.height = byte(1) << 8 | byte(2);
      headers.width = byte(3) << 8 | byte(4);
    }
    return true;
  });
  return headers;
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
    const JpegHeaders headers = jpeg_headers(data);
    facts.width = headers.width;
    facts.height = headers.height;
    read_exif(headers.exif, facts);
  } else if (looks_like_heif(reinterpret_cast<const unsigned char*>(data.data()), data.size())) {
    facts.format = PhotoFormat::heif;
  }
  return facts;
}

std::optional<ShootDateTime> delivery_shoot_date(const PhotoFacts& facts) {
  return facts.date_time_original ? facts.date_time_original : facts.date_time;
}
