#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "photo/shoot_date_text.h"

// A photo's shoot date as every output takes it (ledger footer, renaming prefix, delivery).
struct ExifShootDate {
  // DateTimeOriginal (Exif sub-IFD, else IFD0) when it is a valid date and time, else IFD0
  // DateTime when that is one, else none.
  std::optional<ShootDateTime> date;
  // A DateTimeOriginal was there but named no valid date and time (the date, if any, is then
  // the DateTime).
  bool original_invalid = false;
};

// The shoot date of an EXIF block ("Exif\0\0" + TIFF data, as read_exif_block gives it); an
// empty or damaged block has none. Never throws.
ExifShootDate exif_shoot_date(std::string_view exif_block);
// The shoot date of a JPEG or HEIC file; a file that cannot be read, or is no regular file,
// has none. Only headers are read. Never throws.
ExifShootDate read_shoot_date(const std::filesystem::path& file_path);
// The same from the photo's bytes, already read; damaged ones have none. Never throws.
ExifShootDate shoot_date_of(const unsigned char* data, std::size_t size);

// The shoot date as text. The compact form falls back to the earlier of the file's creation and
// modification time; the readable form has no fallback; a value outside the enum gives "". A
// path that is not a regular file (missing, a FIFO, a device) gives "" in both forms. Never
// throws.
std::string get_exif_datetime(const std::filesystem::path& file_path,
                              ShootDateForm format_flag = ShootDateForm::compact);
