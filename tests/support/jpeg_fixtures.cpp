/*
 * Generates JPEG streams in memory from computed pixels, through TurboJPEG for ordinary photos and
 * through libjpeg where the colour form, scan script or restart interval must be chosen. make_jpeg
 * writes the ordinary kind to disk, and claim_jpeg_size edits a finished stream so that its header
 * disagrees with its data. Encoder output is copied into a vector, then freed by the call that
 * matches its allocator.
 */
#include "support/jpeg_fixtures.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

std::vector<unsigned char> make_jpeg_bytes(int width, int height, const JpegOptions& options) {
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      double t = std::sin(x * 0.05) * std::cos(y * 0.07);
      // The max keeps a one-pixel-wide image from dividing by zero; at width 1000, x = 999 gives
      // exactly 255.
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
    // The length field counts its own two bytes but not the marker: a 300-byte payload gives 302,
    // stored as 0x01 0x2E. With 16 bits to hold it, the payload can be at most 65533 bytes.
    size_t len = options.app1.size() + 2;
    std::vector<unsigned char> segment = {0xFF, 0xE1, static_cast<unsigned char>(len >> 8),
                                          static_cast<unsigned char>(len & 0xFF)};
    segment.insert(segment.end(), options.app1.begin(), options.app1.end());
    // Offset 2 is just past SOI, so APP1 comes ahead of every segment the encoder wrote.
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

namespace {

// Every coefficient of a greyscale image on its own, sent one bit at a time from bit 9 down.
std::vector<jpeg_scan_info> one_scan_per_coefficient_and_bit() {
  std::vector<jpeg_scan_info> scans;
  // The DC coefficient goes first, in one full-precision scan, because progressive AC scans may
  // only follow it.
  scans.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
  // The first pass for a coefficient has Ah = 0 and Al = 9; each refinement names the bit before
  // it, so Al = 8 goes with Ah = 9. That makes 1 + 63 * 10 = 631 scans.
  for (int k = 1; k < 64; ++k)
    for (int al = 9; al >= 0; --al) scans.push_back({1, {0, 0, 0, 0}, k, k, al == 9 ? 0 : al + 1, al});
  return scans;
}

}  // namespace

std::vector<unsigned char> make_libjpeg_bytes(const LibjpegSpec& spec) {
  using Form = LibjpegSpec::Form;
  const int components = spec.form == Form::grey ? 1 : spec.form == Form::colour ? 3 : 4;
  std::vector<unsigned char> pixels(static_cast<size_t>(spec.width) * spec.height * components);
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < spec.width; ++x) {
      unsigned char* p = &pixels[(static_cast<size_t>(y) * spec.width + x) * components];
      const auto red = static_cast<unsigned char>(255.0 * x / std::max(1, spec.width - 1));
      const auto green = static_cast<unsigned char>(255.0 * y / std::max(1, spec.height - 1));
      if (components == 1) p[0] = red;
      if (components == 3) p[0] = red, p[1] = green, p[2] = 128;
      if (components == 4) std::copy(spec.ink.begin(), spec.ink.end(), p);
    }

  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(spec.width);
  c.image_height = static_cast<JDIMENSION>(spec.height);
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  // This has to follow jpeg_set_defaults, which picks the JPEG colour space from the input and
  // would choose CMYK again.
  if (spec.form == Form::ycck) jpeg_set_colorspace(&c, JCS_YCCK);
  // Choosing a colour space also sets this flag, so the spec's value is stored after it.
  if (components == 4) c.write_Adobe_marker = spec.adobe_marker ? TRUE : FALSE;
  if (spec.progressive) jpeg_simple_progression(&c);
  std::vector<jpeg_scan_info> scans;
  if (spec.many_scans) {
    scans = one_scan_per_coefficient_and_bit();
    // libjpeg keeps just the pointer, so `scans` must stay alive and unchanged until compression
    // is finished.
    c.scan_info = scans.data();
    c.num_scans = static_cast<int>(scans.size());
  }
  c.restart_interval = static_cast<unsigned>(spec.restart_interval);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &pixels[static_cast<size_t>(c.next_scanline) * spec.width * components];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<unsigned char> jpeg(out, out + size);
  // jpeg_mem_dest allocates with malloc and leaves the buffer to the caller; destroying the
  // compressor does not release it.
  std::free(out);
  return jpeg;
}

void claim_jpeg_size(std::vector<unsigned char>& jpeg, int width, int height) {
  size_t i = 2;
  while (i + 9 <= jpeg.size() && jpeg[i] == 0xFF) {
    const int marker = jpeg[i + 1];
    // These are the baseline, extended and progressive frame headers. Marker, length and precision
    // take 2 + 2 + 1 bytes, so the height starts at i + 5, with the width after it.
    if (marker >= 0xC0 && marker <= 0xC2) {
      jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
      jpeg[i + 6] = static_cast<unsigned char>(height & 0xFF);
      jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
      jpeg[i + 8] = static_cast<unsigned char>(width & 0xFF);
      return;
    }
    // A segment's length includes its own two bytes, so adding 2 for the marker lands on the next
    // marker.
    i += 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
  }
  throw std::runtime_error("no frame header in test JPEG");
}

std::vector<unsigned char> turbojpeg_bytes(int width, int height, int subsamp) {
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  // The pattern repeats every 251 bytes, which is not a multiple of three, so the colour channels
  // keep shifting against each other.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>((i * 7) % 251);
  tjhandle h = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int status = tjCompress2(h, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, subsamp, 90, 0);
  tjDestroy(h);
  if (status != 0) throw std::runtime_error("cannot encode the test photo");
  std::vector<unsigned char> jpeg(out, out + size);
  tjFree(out);
  return jpeg;
}
