#pragma once
// Photos carrying an electronic blackboard's XMP packet, written by the tests themselves.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The packet exactly as a blackboard app writes it: element order, "True"/"False", empty
// elements, the Seq of 工種区分予備 and one measurement item.
extern const char app_blackboard_packet[];

// A packet in the app's layout holding only the given photo: elements (local name, value), in
// order; the value is written as it stands, so it may hold markup.
std::string blackboard_packet(const std::vector<std::pair<std::string, std::string>>& photo_elements);

// The JPEG with an XMP APP1 segment ("http://ns.adobe.com/xap/1.0/\0" + packet) after its
// leading APPn segments, where cameras and apps put it.
std::vector<unsigned char> with_xmp_segment(std::vector<unsigned char> jpeg, const std::string& packet);

// A small camera-like JPEG carrying `packet` (and an EXIF APP1 payload first, when given).
std::filesystem::path make_blackboard_jpeg(const std::filesystem::path& path, const std::string& packet,
                                           const std::string& exif_app1 = {}, int width = 64, int height = 48);

// Rewrites the JPEG file with `packet` added as above; returns the path.
std::filesystem::path add_xmp_packet(const std::filesystem::path& jpeg, const std::string& packet);
