#include "photo/jpeg_segments.h"

void for_each_jpeg_segment(std::uint64_t size, const std::function<int(std::uint64_t)>& byte_at,
                           const std::function<bool(const JpegSegment&)>& visit) {
  std::uint64_t at = 2;
  for (;;) {
    if (byte_at(at) != 0xFF) return;
    const int marker = byte_at(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker < 0 || marker == 0xD9 || marker == 0xDA) return;
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length field
    const int hi = byte_at(at), lo = byte_at(at + 1);
    if (hi < 0 || lo < 0) return;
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
