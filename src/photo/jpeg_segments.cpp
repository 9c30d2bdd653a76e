/*
 * Walks a JPEG's marker segments and picks out its EXIF and XMP payloads. One walker does the
 * parsing through a byte callback; the in-memory and file overloads only supply that callback, the
 * file one through a buffered reader. Both metadata readers check the opening bytes first, since
 * the walk assumes SOI and starts behind it, then pass APP1 payloads to a shared helper whose
 * false return ends the walk early.
 */
#include "photo/jpeg_segments.h"

#include <cstring>
#include <vector>

#include "platform/regular_file.h"

namespace {

// The bytes of a file one at a time, read a block at a time.
class ByteReader {
 public:
  explicit ByteReader(const RegularFile& file) : file_(file), block_(64 * 1024) {}
  // The byte at `position`, or -1 past the end.
  int at(std::uint64_t position) {
    // A miss refills the block starting at the requested position itself, so a forward walk reads
    // on from there, and a jump over a long payload skips the bytes between.
    if (position < start_ || position >= start_ + length_) {
      start_ = position;
      length_ = file_.read_at(position, block_.data(), block_.size());
      if (length_ == 0) return -1;
    }
    return block_[static_cast<size_t>(position - start_)];
  }

 private:
  const RegularFile& file_;
  std::vector<unsigned char> block_;
  std::uint64_t start_ = 0;
  size_t length_ = 0;
};

// The explicit lengths keep the NUL bytes in the view; without them it would end at the first NUL.
constexpr std::string_view exif_header("Exif\0\0", 6);
constexpr std::string_view xmp_header("http://ns.adobe.com/xap/1.0/\0", 29);  // the NUL included

}  // namespace

void for_each_jpeg_segment(std::uint64_t size, const std::function<int(std::uint64_t)>& byte_at,
                           const std::function<bool(const JpegSegment&)>& visit) {
  std::uint64_t at = 2;
  for (;;) {
    if (byte_at(at) != 0xFF) return;
    const int marker = byte_at(at + 1);
    // Step one byte only: the second 0xFF may itself be the start of the real marker.
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // A negative marker means the data ended right after 0xFF; 0xD9 is EOI and 0xDA starts the
    // image data.
    if (marker < 0 || marker == 0xD9 || marker == 0xDA) return;
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length field
    const int hi = byte_at(at), lo = byte_at(at + 1);
    if (hi < 0 || lo < 0) return;
    // The length is big-endian and counts its own two bytes: 00 10 gives 16, so the payload is 14
    // bytes and the next marker lies 16 past the length field. Below 2 the payload length would
    // wrap around.
    const std::uint64_t length = static_cast<std::uint64_t>((hi << 8) | lo);
    if (length < 2 || at + length > size) return;
    if (!visit(JpegSegment{marker, at + 2, static_cast<std::size_t>(length - 2)})) return;
    at += length;
  }
}

void for_each_jpeg_segment(std::string_view data, const std::function<bool(const JpegSegment&)>& visit) {
  for_each_jpeg_segment(
      data.size(),
      [data](std::uint64_t i) { return i < data.size() ? static_cast<unsigned char>(data[i]) : -1; }, visit);
}

bool looks_like_jpeg(const unsigned char* data, std::size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

void for_each_jpeg_segment(const RegularFile& file, const std::function<bool(const JpegSegment&)>& visit) {
  ByteReader bytes(file);
  for_each_jpeg_segment(file.size(), [&bytes](std::uint64_t i) { return bytes.at(i); }, visit);
}

namespace {

// Takes an APP1 payload that holds one of the two; false once both are in.
bool take_app1(JpegMetadata& metadata, std::string payload) {
  // The emptiness tests make the first payload of each kind win. An XMP packet with nothing after
  // its header still counts as found, because the optional is then set.
  if (metadata.exif.empty() && payload.starts_with(exif_header))
    metadata.exif = std::move(payload);
  else if (!metadata.xmp && payload.starts_with(xmp_header))
    metadata.xmp = payload.substr(xmp_header.size());
  return metadata.exif.empty() || !metadata.xmp;
}

}  // namespace

JpegMetadata read_jpeg_metadata(const RegularFile& file) {
  JpegMetadata metadata;
  unsigned char head[3] = {};
  if (!looks_like_jpeg(head, file.read_at(0, head, sizeof head))) return metadata;
  for_each_jpeg_segment(file, [&](const JpegSegment& segment) {
    if (segment.marker != 0xE1) return true;
    std::string payload(segment.length, '\0');
    // A short read ends the walk but keeps what was already found.
    if (file.read_at(segment.offset, payload.data(), payload.size()) < payload.size()) return false;
    return take_app1(metadata, std::move(payload));
  });
  return metadata;
}

JpegMetadata read_jpeg_metadata(std::string_view data) {
  JpegMetadata metadata;
  if (!looks_like_jpeg(reinterpret_cast<const unsigned char*>(data.data()), data.size())) return metadata;
  for_each_jpeg_segment(data, [&](const JpegSegment& segment) {
    if (segment.marker != 0xE1) return true;
    return take_app1(metadata, std::string(data.substr(segment.offset, segment.length)));
  });
  return metadata;
}
