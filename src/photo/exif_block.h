#pragma once
// The EXIF block of a photo file and its entries as the file has them. Only headers and
// metadata are read, never pixels.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <libexif/exif-data.h>

// "Exif\0\0" followed by the TIFF data: the first EXIF APP1 segment of a JPEG, or the EXIF
// block of a HEIC's primary image. Empty when the file has none. Throws when the file cannot
// be read or its container is damaged.
std::string read_exif_block(const std::filesystem::path& path);
// The same from a photo's bytes, already read. Throws when the container is damaged.
std::string exif_block_of(const unsigned char* data, std::size_t size);

struct ExifDataDeleter {
  void operator()(ExifData* d) const { exif_data_unref(d); }
};
using ExifDataPtr = std::unique_ptr<ExifData, ExifDataDeleter>;

// The entries of an EXIF block as the file has them: libexif's defaults would add mandatory
// entries (a DateTime among them) and drop those that do not belong where they stand. Null
// when libexif has no memory.
ExifDataPtr load_exif_entries(std::string_view exif_block);
// An entry's value cut at its first NUL; empty for a null or empty entry.
std::string exif_entry_text(const ExifEntry* entry);
