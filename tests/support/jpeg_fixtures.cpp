#include "support/jpeg_fixtures.h"

#include <turbojpeg.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

std::vector<unsigned char> make_jpeg_bytes(int width, int height, const JpegOptions& options) {
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      double t = std::sin(x * 0.05) * std::cos(y * 0.07);
      p[0] = static_cast<unsigned char>(255.0 * x / std::max(1, width - 1));
      p[1] = static_cast<unsigned char>(255.0 * y / std::max(1, height - 1));
      p[2] = static_cast<unsigned char>(127.5 + 127.0 * t);
    }
  tjhandle h = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (tjCompress2(h, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_420, options.quality,
                  TJFLAG_ACCURATEDCT) != 0) {
    tjDestroy(h);
    throw std::runtime_error("cannot encode test JPEG");
  }
  std::vector<unsigned char> jpeg(out, out + size);
  tjFree(out);
  tjDestroy(h);
  if (!options.app1.empty()) {
    size_t len = options.app1.size() + 2;
    std::vector<unsigned char> segment = {0xFF, 0xE1, static_cast<unsigned char>(len >> 8),
                                          static_cast<unsigned char>(len & 0xFF)};
    segment.insert(segment.end(), options.app1.begin(), options.app1.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  }
  return jpeg;
}

std::filesystem::path make_jpeg(const std::filesystem::path& path, int width, int height,
                                const JpegOptions& options) {
  auto bytes = make_jpeg_bytes(width, height, options);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path;
}
