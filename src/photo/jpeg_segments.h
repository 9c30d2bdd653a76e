#pragma once
// The marker segments of a JPEG before its image data, where the EXIF block, the XMP packet
// and the frame header live.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class RegularFile;

struct JpegSegment {
  int marker = 0;            // 0xE1 for APP1, 0xC0 for a baseline frame header, ...
  std::uint64_t offset = 0;  // of the payload, after the length field
  std::size_t length = 0;    // of the payload
};

// Calls `visit` for each segment with a length field, from the one after SOI up to the image
// data or EOI, until `visit` returns false. `byte_at(i)` gives the byte at offset i, -1 past
// the end. The walk also stops at damage: a byte that is no marker, or a segment that runs
// past `size`. Fill bytes and markers without a length field are passed over.
void for_each_jpeg_segment(std::uint64_t size, const std::function<int(std::uint64_t)>& byte_at,
                           const std::function<bool(const JpegSegment&)>& visit);

// The same over bytes in memory, which begin with SOI.
void for_each_jpeg_segment(std::string_view data, const std::function<bool(const JpegSegment&)>& visit);
// The same over a file, read a block at a time: a file may hold millions of fill bytes or
// empty segments before its image data. Throws std::runtime_error when a read fails.
void for_each_jpeg_segment(const RegularFile& file, const std::function<bool(const JpegSegment&)>& visit);

// The EXIF block and the XMP packet of a JPEG file, read segment by segment: nothing after the
// header segments is read and only these two payloads are held.
struct JpegMetadata {
  std::string exif;               // the first EXIF APP1 payload, "Exif\0\0" and the TIFF data; "" for none
  std::optional<std::string> xmp;  // the first XMP APP1 packet, after its namespace header
};
// Throws std::runtime_error when a read fails.
JpegMetadata read_jpeg_metadata(const RegularFile& file);
// The same from the file's bytes, already read.
JpegMetadata read_jpeg_metadata(std::string_view data);

// Whether the bytes begin as a JPEG does: SOI and the next marker. The one test of what a
// JPEG is.
bool looks_like_jpeg(const unsigned char* data, std::size_t size);
