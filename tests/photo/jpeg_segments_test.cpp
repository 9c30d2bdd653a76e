// The walk over a JPEG's marker segments that the EXIF block, the blackboard and the delivery's
// file facts share, and the metadata it reads from a file.
#include "photo/jpeg_segments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/regular_file.h"
#include "support/temp_dir.h"

namespace {

// Writes each visited segment as marker@offset+length, so a whole walk compares as one string. The
// offset is that of the payload, and the length leaves out the two length bytes.
std::string walked(const std::string& bytes) {
  std::string seen;
  for_each_jpeg_segment(bytes, [&seen](const JpegSegment& s) {
    char text[32];
    std::snprintf(text, sizeof text, "%02X@%llu+%zu ", s.marker, static_cast<unsigned long long>(s.offset), s.length);
    seen += text;
    return true;
  });
  return seen;
}

}  // namespace

TEST(JpegSegments, WalksUpToTheImageDataAndStopsAtDamage) {
  using namespace std::string_literals;
  // In the first row E1 stands at byte 3 and its length, 4, at bytes 4 and 5, so the payload is 2
  // bytes from offset 6: "E1@6+2". Literals are split before letters such as "ab", which a hex
  // escape would otherwise swallow.
  const struct {
    const char* what;
    std::string bytes;
    const char* segments;
  } cases[] = {
      {"two segments, then the image data", "\xFF\xD8\xFF\xE1\x00\x04" "ab\xFF\xC0\x00\x03x\xFF\xDA\x00\x02\xFF\xE2\x00\x02"s,
       "E1@6+2 C0@12+1 "},
      {"fill bytes and a marker without a length", "\xFF\xD8\xFF\xFF\xFF\xD0\xFF\xE0\x00\x02\xFF\xD9"s, "E0@10+0 "},
      {"a segment that runs past the end", "\xFF\xD8\xFF\xE1\x00\x10" "abc"s, ""},
      {"a byte that is no marker", "\xFF\xD8\x00\xFF\xE1\x00\x02"s, ""},
      {"a length below its own two bytes", "\xFF\xD8\xFF\xE1\x00\x01\xFF\xE2\x00\x02"s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(walked(c.bytes), c.segments) << c.what;

  // The visitor ends the walk.
  int visits = 0;
  for_each_jpeg_segment("\xFF\xD8\xFF\xE1\x00\x02\xFF\xE1\x00\x02"s, [&visits](const JpegSegment&) {
    ++visits;
    return false;
  });
  EXPECT_EQ(visits, 1);
}

TEST(JpegSegments, MetadataIsTheFirstExifBlockAndXmpPacketBeforeTheImageData) {
  using namespace std::string_literals;
  // An APP1 segment holding `payload`.
  const auto app1 = [](const std::string& payload) {
    // The stored length counts its own two bytes, high byte first: "other" is written as 00 07.
    const std::size_t length = payload.size() + 2;
    return "\xFF\xE1"s + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + payload;
  };
  // The explicit 29 takes in the closing zero byte, which is part of the header and which a plain
  // C string would drop.
  const std::string xmp_header("http://ns.adobe.com/xap/1.0/\0", 29);
  TempDir dir;
  // An APP1 block of neither kind comes first, so the reader must go by the payload's header and
  // not by the marker alone.
  const std::string jpeg = "\xFF\xD8"s + app1("other") + app1("Exif\0\0first"s) + app1(xmp_header + "<x:one/>") +
                           app1("Exif\0\0second"s) + app1(xmp_header + "<x:two/>") + "\xFF\xDA\x00\x02" +
                           app1(xmp_header + "<x:in the image data/>");
  JpegMetadata metadata = read_jpeg_metadata(RegularFile(dir.write("a.jpg", jpeg)));
  // The EXIF block keeps its six-byte header, while the XMP packet comes without its own.
  EXPECT_EQ(metadata.exif, "Exif\0\0first"s);
  EXPECT_EQ(metadata.xmp, "<x:one/>");

  metadata = read_jpeg_metadata(RegularFile(dir.write("b.jpg", "\xFF\xD8"s + "\xFF\xDA\x00\x02" + app1(xmp_header + "<late/>"))));
  EXPECT_EQ(metadata.exif, "");
  EXPECT_FALSE(metadata.xmp);
  // The file has no SOI at its start, so the block that follows is not looked for.
  metadata = read_jpeg_metadata(RegularFile(dir.write("c.png", "\x89PNG"s + app1("Exif\0\0no"s))));
  EXPECT_EQ(metadata.exif, "");
}
