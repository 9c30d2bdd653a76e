/*
 * Builds blackboard XMP packets and places them in JPEG data, either in a newly made picture or in
 * a file that already exists. Both file functions pass their bytes through with_xmp_segment, which
 * finds the insertion point by stepping over the leading APPn segments, and then write the result
 * out whole. Failures to read or write, and packets too large for one segment, end in
 * std::runtime_error.
 */
#include "support/xmp_fixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/jpeg_fixtures.h"

// A const array at namespace scope is private to its source file by default; the extern
// declaration in the included header is what lets tests link to it.
const char app_blackboard_packet[] = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:photo="http://dcpadv.org/schema/3.0/photoinfo"
 xmlns:measurement="http://dcpadv.org/schema/3.0/measurement"
 xmlns:item="http://dcpadv.org/schema/3.0/measurementitem">
<photo:ConstructionName>市道1号線舗装工事</photo:ConstructionName>
<photo:Contructor>株式会社テスト建設</photo:Contructor>
<photo:LargeClassification>工事</photo:LargeClassification>
<photo:PhotoClassification>品質管理写真</photo:PhotoClassification>
<photo:ConstructionType>舗装工</photo:ConstructionType>
<photo:MiddleClassification>表層工</photo:MiddleClassification>
<photo:SmallClassification>密度試験</photo:SmallClassification>
<photo:Title>測定状況</photo:Title>
<photo:ClassificationRemarks><rdf:Seq><rdf:li>No.1</rdf:li></rdf:Seq></photo:ClassificationRemarks>
<photo:ShootingSpot>No.12+5.0</photo:ShootingSpot>
<photo:IsRepresentative>True</photo:IsRepresentative>
<photo:IsFrequencyOfSubmission>False</photo:IsFrequencyOfSubmission>
<photo:ContractorRemarks></photo:ContractorRemarks>
<photo:Measurements><rdf:Description>
<measurement:Classification>0</measurement:Classification>
<measurement:MeasurementItems><rdf:Seq><rdf:li rdf:parseType="Resource">
<item:Name>締固め度</item:Name><item:Mark></item:Mark><item:DesignedValue>96.0</item:DesignedValue>
<item:MeasuredValue>98.2</item:MeasuredValue><item:UnitName>%</item:UnitName><item:Remarks></item:Remarks>
</rdf:li></rdf:Seq></measurement:MeasurementItems>
</rdf:Description></photo:Measurements>
</rdf:Description>
</rdf:RDF>
</x:xmpmeta>
)";

std::string blackboard_packet(const std::vector<std::pair<std::string, std::string>>& photo_elements) {
  // The measurement and item prefixes are declared here as well, so a value holding such elements
  // still has its namespaces bound.
  std::string packet = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:photo="http://dcpadv.org/schema/3.0/photoinfo"
 xmlns:measurement="http://dcpadv.org/schema/3.0/measurement"
 xmlns:item="http://dcpadv.org/schema/3.0/measurementitem">
)";
  for (const auto& [name, value] : photo_elements)
    packet += "<photo:" + name + ">" + value + "</photo:" + name + ">\n";
  return packet + "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n";
}

std::vector<unsigned char> with_xmp_segment(std::vector<unsigned char> jpeg, const std::string& packet) {
  // The explicit length keeps the closing NUL, which is part of the identifier: 28 characters and
  // the NUL make 29 bytes.
  static const std::string header("http://ns.adobe.com/xap/1.0/\0", 29);
  std::string payload = header + packet;
  // The segment's length field has two bytes and counts itself, so the payload may have at most
  // 65533 bytes, which leaves 65504 for the packet after the 29-byte header.
  if (payload.size() + 2 > 0xFFFF) throw std::runtime_error("XMP packet too long for one segment");
  // Offset 2 lies just behind the two-byte start-of-image marker.
  size_t at = 2;
  // Each step adds the two marker bytes to the stored big-endian length, which already includes
  // its own two bytes. An APP0 at offset 2 with length 16 moves the position to 20. The walk ends
  // at the first marker outside 0xE0 to 0xEF, and the size test keeps the four header bytes within
  // the data.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] >= 0xE0 && jpeg[at + 1] <= 0xEF)
    at += 2 + ((size_t{jpeg[at + 2]} << 8) | jpeg[at + 3]);
  size_t length = payload.size() + 2;
  // The length goes high byte first: a packet of 1000 bytes gives 1000 + 29 + 2 = 1031, stored as
  // 0x04 0x07.
  std::vector<unsigned char> segment = {0xFF, 0xE1, static_cast<unsigned char>(length >> 8),
                                        static_cast<unsigned char>(length & 0xFF)};
  segment.insert(segment.end(), payload.begin(), payload.end());
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), segment.begin(), segment.end());
  return jpeg;
}

std::filesystem::path make_blackboard_jpeg(const std::filesystem::path& path, const std::string& packet,
                                           const std::string& exif_app1, int width, int height) {
  JpegOptions options;
  options.app1 = exif_app1;
  auto bytes = with_xmp_segment(make_jpeg_bytes(width, height, options), packet);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path;
}

std::filesystem::path add_xmp_packet(const std::filesystem::path& jpeg, const std::string& packet) {
  std::vector<unsigned char> bytes;
  {
    // The inner block closes the reader before the same file is opened again and truncated. An
    // absent file reads as no bytes and so throws here, before anything is written.
    std::ifstream in(jpeg, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.empty()) throw std::runtime_error("cannot read " + jpeg.string());
  }
  bytes = with_xmp_segment(std::move(bytes), packet);
  std::ofstream out(jpeg, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + jpeg.string());
  return jpeg;
}
