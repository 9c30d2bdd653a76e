#pragma once
// Camera-like JPEG files made by the tests themselves.
#include <array>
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

// JPEGs written through libjpeg itself, in the forms TurboJPEG does not write.
struct LibjpegSpec {
  enum class Form { grey, colour, cmyk, ycck };
  int width = 64;
  int height = 48;
  Form form = Form::colour;           // grey and colour carry make_jpeg's gradient
  std::array<unsigned char, 4> ink{};  // cmyk and ycck: every pixel's four samples, as stored
  bool adobe_marker = true;            // cmyk and ycck: whether the APP14 marker is written
  bool progressive = false;            // libjpeg's standard progression
  bool many_scans = false;             // grey only: 631 scans, one per coefficient and bit
  int restart_interval = 0;            // MCUs between restart markers; 0 for none
};
std::vector<unsigned char> make_libjpeg_bytes(const LibjpegSpec& spec);

// A busy pattern written by TurboJPEG in the given subsampling (a TJSAMP value).
std::vector<unsigned char> turbojpeg_bytes(int width, int height, int subsamp);

// Rewrites the width and height the frame header (SOF) claims; the data stays as it was.
void claim_jpeg_size(std::vector<unsigned char>& jpeg, int width, int height);
