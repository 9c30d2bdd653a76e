#pragma once
// EXIF blocks, HEIC files and decoded pixels for photo tests, made by the tests themselves.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct ExifAsciiEntry {
  std::uint16_t tag;
  std::string value;  // written as ASCII with a terminating NUL
};

struct ExifSpec {
  std::vector<ExifAsciiEntry> ifd0;   // written in this order (sorted or not)
  int orientation = 0;                // IFD0 Orientation (0x0112) when not 0, after `ifd0`
  std::string date_time_original;     // in an Exif sub-directory when not empty
  int pixel_x = 0;                     // PixelXDimension/PixelYDimension there, when not 0
  int pixel_y = 0;
  std::string thumbnail;              // a JPEG in IFD1, as cameras store their thumbnail, when not empty

  ExifSpec(std::vector<ExifAsciiEntry> entries = {}, int orientation_tag = 0, std::string original = {})
      : ifd0(std::move(entries)), orientation(orientation_tag), date_time_original(std::move(original)) {}
};

inline constexpr std::uint16_t tag_date_time = 0x0132;
inline constexpr std::uint16_t tag_date_time_original = 0x9003;
inline constexpr std::uint16_t tag_make = 0x010F;

// "Exif\0\0" followed by big-endian TIFF data: an APP1 payload for make_jpeg.
std::string exif_app1(const ExifSpec& spec);

struct HeicOptions {
  std::string exif;     // "Exif\0\0" + TIFF data, or empty for no EXIF block
  int orientation = 1;  // EXIF numbering; stored as the container's rotation/mirroring
  int bit_depth = 8;    // 8 or 10
  bool alpha = false;

  HeicOptions(std::string exif_block = {}, int exif_orientation = 1, int depth = 8, bool with_alpha = false)
      : exif(std::move(exif_block)), orientation(exif_orientation), bit_depth(depth), alpha(with_alpha) {}
};

// Encodes a width x height gradient with libheif's x265 encoder: red rises left to right, green
// top to bottom, blue stays at a quarter, so any turn or flip shows. Throws std::runtime_error
// when libheif cannot (for instance no 10-bit encoder).
// The Windows tests have no encoder (x265 never ships there): they copy the same picture from
// the files that make_heic_fixtures wrote on Linux, under heic_fixture_name.
std::filesystem::path write_heic(const std::filesystem::path& path, int width, int height,
                                 const HeicOptions& options = {});

// The file name of one picture of write_heic: every input is in it, the EXIF block as a hash.
std::string heic_fixture_name(int width, int height, const HeicOptions& options);

struct DecodedRgb {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};
DecodedRgb decode_rgb(const std::vector<unsigned char>& jpeg);

// Marker codes of the segments before the image data (0xE0 for APP0, 0xE1 APP1, ...).
std::vector<int> jpeg_header_markers(const std::vector<unsigned char>& jpeg);
