#pragma once
// What the checks need to know of a photo file: its format, its stored size, its EXIF dates
// and software, the hash of its bytes, and whether a JPEG decodes. It is decoded at 1/8 by the
// ledger's decoder and its rules: every coded bit is read, no full-size pixel is made.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "photo/exif_date.h"

enum class PhotoFormat { jpeg, heif, tiff, other, unreadable };

struct PhotoFacts {
  PhotoFormat format = PhotoFormat::other;
  int width = 0;   // as stored in the JPEG frame header; 0 when it does not decode
  int height = 0;
  ExifShootDate shoot_date;                         // as every output takes it
  std::optional<ShootDateTime> date_time_original;  // DateTimeOriginal of the Exif sub-IFD
  std::optional<ShootDateTime> date_time;           // DateTime of IFD0
  std::string date_time_original_text;              // as written, for a finding that quotes it
  std::string date_time_text;
  std::string software;                             // Software of IFD0
  // PixelXDimension/PixelYDimension of the Exif sub-IFD: the size the camera recorded.
  std::optional<int> exif_width;
  std::optional<int> exif_height;
  std::uintmax_t byte_count = 0;
  // XXH3-64 of all bytes, taken in the read that checks them; none for a file not read
  // (unreadable, or over the per-file limit).
  std::optional<std::uint64_t> hash;
  std::string over_limit;  // the text of a photo limit the file goes beyond; "" for none
  bool damaged = false;    // a JPEG whose data is cut short or damaged
};

// What one read of a photo file gives: its facts and, for the blackboard, the first XMP
// packet of a JPEG's headers.
struct PhotoRead {
  PhotoFacts facts;
  std::optional<std::string> xmp_packet;
};

// Reads the photo once, front to back in fixed blocks that feed both the decoder and the hash,
// after its EXIF block and XMP packet, which are read segment by segment: memory stays small
// whatever the file's size. A file over the per-file limit is not read at all (nor hashed).
// Throws std::runtime_error when the file cannot be opened or read.
PhotoRead read_photo(const std::filesystem::path& path);
// The facts of read_photo alone.
PhotoFacts read_photo_facts(const std::filesystem::path& path);

// A JPEG within the limits whose data decodes.
bool decodes(const PhotoFacts& facts);

// The shoot date of the delivery, the same as the ledger's; never a file time.
std::optional<ShootDateTime> delivery_shoot_date(const PhotoFacts& facts);
