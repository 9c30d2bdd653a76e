/*
 * Builds EXIF blocks byte by byte, decodes JPEGs to RGB, lists their header markers and names
 * stored HEIC pictures. An EXIF block grows in one string: each directory is appended with its
 * values behind it, and pointers to later parts are written as 0 and patched once the position of
 * their target is known. All offsets therefore count from the start of the TIFF data, and the
 * "Exif" prefix is added only at the end.
 */
#include "support/photo_fixtures.h"

#include <turbojpeg.h>
#include <xxhash.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

// Big-endian TIFF writer: directories first, their out-of-line values after them.
struct TiffWriter {
  std::string bytes;
  void u16(std::uint16_t v) {
    bytes += static_cast<char>(v >> 8);
    bytes += static_cast<char>(v & 0xFF);
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v >> 16));
    u16(static_cast<std::uint16_t>(v & 0xFFFF));
  }
  // Overwrites four bytes that already exist, so offsets computed earlier stay valid.
  void put_u32_at(size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
  }
};

// ASCII entries use only `data`; SHORT and LONG entries use only `inline_value`.
struct Entry {
  std::uint16_t tag;
  std::uint16_t type;  // 2 ASCII, 3 SHORT, 4 LONG
  std::string data;    // raw value bytes (ASCII with NUL)
  std::uint32_t inline_value = 0;
};

constexpr std::uint16_t type_ascii = 2, type_short = 3, type_long = 4;

// Writes one directory at the end of `w` with its values after it; returns the offsets in
// `w` of LONG entries' values so pointers can be patched later.
std::vector<size_t> write_ifd(TiffWriter& w, const std::vector<Entry>& entries) {
  size_t start = w.bytes.size();
  // Where out-of-line values begin: after the count, 12 bytes per entry and the next-directory
  // field. Two entries at offset 8 give 8 + 2 + 24 + 4 = 38.
  size_t data_at = start + 2 + entries.size() * 12 + 4;
  std::string data;
  std::vector<size_t> value_offsets;
  w.u16(static_cast<std::uint16_t>(entries.size()));
  for (const Entry& e : entries) {
    w.u16(e.tag);
    w.u16(e.type);
    if (e.type == type_ascii) {
      w.u32(static_cast<std::uint32_t>(e.data.size()));
      // TIFF stores a value of up to four bytes in the entry itself: "abc" with its NUL fits,
      // "abcd" does not.
      if (e.data.size() <= 4) {
        std::string padded = e.data + std::string(4 - e.data.size(), '\0');
        w.bytes += padded;
      } else {
        w.u32(static_cast<std::uint32_t>(data_at + data.size()));
        data += e.data;
        // Keeps the next value on an even offset; the count written above leaves the padding out.
        if (data.size() % 2) data += '\0';
      }
    } else if (e.type == type_short) {
      w.u32(1);
      // A SHORT fills the first half of the four-byte field, and zeros fill the rest.
      w.u16(static_cast<std::uint16_t>(e.inline_value));
      w.u16(0);
    } else {
      w.u32(1);
      value_offsets.push_back(w.bytes.size());
      w.u32(e.inline_value);
    }
  }
  w.u32(0);  // no next directory
  w.bytes += data;
  return value_offsets;
}

}  // namespace

std::string exif_app1(const ExifSpec& spec) {
  TiffWriter w;
  w.bytes = "MM";
  w.u16(42);
  w.u32(8);
  std::vector<Entry> ifd0;
  for (const ExifAsciiEntry& e : spec.ifd0) ifd0.push_back({e.tag, type_ascii, e.value + '\0'});
  if (spec.orientation) ifd0.push_back({0x0112, type_short, "", static_cast<std::uint32_t>(spec.orientation)});
  std::vector<Entry> exif;
  if (!spec.date_time_original.empty()) exif.push_back({tag_date_time_original, type_ascii, spec.date_time_original + '\0'});
  if (spec.pixel_x) exif.push_back({0xA002, type_long, "", static_cast<std::uint32_t>(spec.pixel_x)});
  if (spec.pixel_y) exif.push_back({0xA003, type_long, "", static_cast<std::uint32_t>(spec.pixel_y)});
  const bool sub = !exif.empty();
  // Must be added last: it is then the last LONG entry, which pointers.back() relies on below.
  if (sub) ifd0.push_back({0x8769, type_long, "", 0});
  // Position of IFD0's next-directory field, taken before write_ifd() grows the string. It stays 0
  // unless a thumbnail directory follows.
  const size_t next_of_ifd0 = w.bytes.size() + 2 + ifd0.size() * 12;
  std::vector<size_t> pointers = write_ifd(w, ifd0);
  if (sub) {
    w.put_u32_at(pointers.back(), static_cast<std::uint32_t>(w.bytes.size()));
    write_ifd(w, exif);
  }
  if (!spec.thumbnail.empty()) {
    // IFD1: JPEGInterchangeFormat (where the thumbnail starts) and its length.
    w.put_u32_at(next_of_ifd0, static_cast<std::uint32_t>(w.bytes.size()));
    const std::vector<size_t> ifd1 = write_ifd(
        w, {{0x0201, type_long, "", 0}, {0x0202, type_long, "", static_cast<std::uint32_t>(spec.thumbnail.size())}});
    w.put_u32_at(ifd1.front(), static_cast<std::uint32_t>(w.bytes.size()));
    w.bytes += spec.thumbnail;
  }
  // The explicit length keeps the two NULs, at which the literal would otherwise end.
  return std::string("Exif\0\0", 6) + w.bytes;
}

DecodedRgb decode_rgb(const std::vector<unsigned char>& jpeg) {
  tjhandle h = tjInitDecompress();
  DecodedRgb out;
  int subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(h, jpeg.data(), jpeg.size(), &out.width, &out.height, &subsamp, &colorspace) != 0) {
    // The handle is a plain C resource, so it is released by hand before each throw.
    tjDestroy(h);
    throw std::runtime_error("not a JPEG");
  }
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  // A pitch of 0 means rows without padding, the layout that DecodedRgb::at() indexes.
  int status = tjDecompress2(h, jpeg.data(), jpeg.size(), out.rgb.data(), out.width, 0, out.height, TJPF_RGB, 0);
  tjDestroy(h);
  if (status != 0) throw std::runtime_error("cannot decode JPEG");
  return out;
}

std::vector<int> jpeg_header_markers(const std::vector<unsigned char>& jpeg) {
  std::vector<int> markers;
  size_t i = 2;
  while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
    int marker = jpeg[i + 1];
    markers.push_back(marker);
    if (marker == 0xDA) break;
    // The length field counts its own two bytes but not the marker: a length of 16 moves on by 18.
    // The walk starts behind SOI and ends with SOS (0xDA), which is still listed.
    i += 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
  }
  return markers;
}

// The writer and the reader of a stored picture must arrive at the same name, so changing the
// format orphans existing files. A plain 64 x 48 picture is "64x48-o1-d8.heic".
std::string heic_fixture_name(int width, int height, const HeicOptions& options) {
  // Sixteen hex digits and the terminating NUL.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(XXH64(options.exif.data(), options.exif.size(), 0)));
  return std::to_string(width) + "x" + std::to_string(height) + "-o" + std::to_string(options.orientation) + "-d" +
         std::to_string(options.bit_depth) + (options.alpha ? "-alpha" : "") +
         (options.exif.empty() ? std::string() : "-exif" + std::string(hash)) + ".heic";
}
