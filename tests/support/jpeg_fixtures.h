#pragma once
// Camera-like JPEG files made by the tests themselves.
#include <filesystem>
#include <string>
#include <vector>

struct JpegOptions {
  int quality = 90;
  // Raw APP1 payload ("Exif\0\0" + TIFF data) put right after SOI; empty for none.
  std::string app1;
};

// Smooth gradients with some texture, so the content is neither flat nor noise.
std::vector<unsigned char> make_jpeg_bytes(int width, int height, const JpegOptions& options = {});
std::filesystem::path make_jpeg(const std::filesystem::path& path, int width, int height,
                                const JpegOptions& options = {});
