#pragma once
// What the checks need to know of a photo file: its format, its stored size, its EXIF dates
// and software, and a fingerprint of its bytes. Pixels are never decoded.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "photo/exif_date.h"

enum class PhotoFormat { jpeg, heif, other, unreadable };

struct PhotoFacts {
  PhotoFormat format = PhotoFormat::other;
  int width = 0;   // as stored in the JPEG frame header; 0 when there is none
  int height = 0;
  ExifShootDate shoot_date;                         // as every output takes it
  std::optional<ShootDateTime> date_time_original;  // DateTimeOriginal of the Exif sub-IFD
  std::optional<ShootDateTime> date_time;           // DateTime of IFD0
  std::string software;                             // Software of IFD0
  std::uintmax_t byte_count = 0;
  std::uint64_t fingerprint = 0;  // of all bytes; equal bytes give equal fingerprints
};

// Throws std::runtime_error when the file cannot be read.
PhotoFacts read_photo_facts(const std::filesystem::path& path);
// The same for a photo's bytes already in memory; never throws.
PhotoFacts photo_facts_of(std::string_view data);

// The shoot date of the delivery, the same as the ledger's; never a file time.
std::optional<ShootDateTime> delivery_shoot_date(const PhotoFacts& facts);
