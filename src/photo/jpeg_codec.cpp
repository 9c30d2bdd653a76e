/*
 * Turns JPEG bytes into RGB or YUV pixels and back. A decode builds a JpegDecoder for that one
 * call, while encoding and plane conversion borrow handles from the caller's PhotoWorkspace. Both
 * encoders compress into the workspace's buffer and return a copy of the bytes written. The scale
 * functions work on sizes alone and give the denominator that the decoders take.
 */
#include "photo/jpeg_codec.h"

#include <turbojpeg.h>

#include <stdexcept>
#include <string>

#include "photo/jpeg_decoder.h"
#include "photo/photo_workspace.h"

namespace {

std::string error_text(tjhandle h) { return tjGetErrorStr2(h); }

// The workspace's output buffer, of the worst-case size for the image.
unsigned char* output_buffer(PhotoWorkspace& workspace, tjhandle h, int width, int height, unsigned long& size) {
  size = tjBufSize(width, height, TJSAMP_420);
  if (size == static_cast<unsigned long>(-1)) throw std::runtime_error("JPEGを書き出せません: " + error_text(h));
  return workspace.encode_buffer(size);
}

}  // namespace

// Sides only shrink as d grows, so the first d that falls short ends the search. For 4000x3000 and
// a least of 1000x700, 4 gives 1000x750 and passes, 8 gives 500x375 and fails: the result is 4. A
// picture already below `least` gets 1.
int dct_scale_keeping(int width, int height, ScaledSize least) {
  int chosen = 1;
  for (int d : {2, 4, 8}) {
    tjscalingfactor f{1, d};
    // TurboJPEG rounds scaled sides up.
    if (TJSCALED(width, f) < least.width || TJSCALED(height, f) < least.height) break;
    chosen = d;
  }
  return chosen;
}

// With a target of 1000x700, 4000x3000 must keep 2000x1400, so the result is 2.
int dct_scale_denominator(int width, int height, ScaledSize target) {
  return dct_scale_keeping(width, height, {2 * target.width, 2 * target.height});
}

void decode_jpeg(const unsigned char* data, size_t size, int denominator, RgbImage& out) {
  JpegDecoder(data, size).read_rgb(denominator, out);
}

std::vector<unsigned char> encode_jpeg(const RgbImage& image, int quality, PhotoWorkspace& workspace) {
  tjhandle h = workspace.turbo_encoder();
  unsigned long size = 0;
  unsigned char* encoded = output_buffer(workspace, h, image.width, image.height, size);
  // TJFLAG_NOREALLOC keeps `encoded` on the workspace's buffer, which must therefore hold the
  // worst case. `size` goes in as capacity and comes back as the JPEG's length.
  if (tjCompress2(h, image.rgb.data(), image.width, 0, image.height, TJPF_RGB, &encoded, &size, TJSAMP_420, quality,
                  TJFLAG_NOREALLOC) != 0)
    throw std::runtime_error("JPEGを書き出せません: " + error_text(h));
  return std::vector<unsigned char>(encoded, encoded + size);
}

bool decode_jpeg_planes(const unsigned char* data, size_t size, int denominator, YuvImage& out) {
  return JpegDecoder(data, size).read_planes(denominator, out);
}

std::vector<unsigned char> encode_jpeg_planes(const YuvImage& image, int quality, PhotoWorkspace& workspace) {
  tjhandle h = workspace.turbo_encoder();
  unsigned long size = 0;
  unsigned char* encoded = output_buffer(workspace, h, image.width, image.height, size);
  const unsigned char* planes[3] = {image.planes[0].data(), image.planes[1].data(), image.planes[2].data()};
  // Null strides mean rows without padding: a width of 5 needs chroma rows of exactly 3 bytes.
  if (tjCompressFromYUVPlanes(h, planes, image.width, nullptr, image.height, TJSAMP_420, &encoded, &size, quality,
                              TJFLAG_NOREALLOC) != 0)
    throw std::runtime_error("JPEGを書き出せません: " + error_text(h));
  return std::vector<unsigned char>(encoded, encoded + size);
}

void planes_to_rgb(const YuvImage& image, RgbImage& out, PhotoWorkspace& workspace) {
  tjhandle h = workspace.turbo_decoder();
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  const unsigned char* planes[3] = {image.planes[0].data(), image.planes[1].data(), image.planes[2].data()};
  if (tjDecodeYUVPlanes(h, planes, nullptr, TJSAMP_420, out.rgb.data(), image.width, 0, image.height, TJPF_RGB, 0) !=
      0)
    throw std::runtime_error("画像をRGBに変換できません: " + error_text(h));
}
