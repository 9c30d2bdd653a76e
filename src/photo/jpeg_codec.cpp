#include "photo/jpeg_codec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// One set per thread: TurboJPEG handles are not to be shared between threads, and keeping
// them (and the encoder's output buffer) saves fresh allocations for every photo.
struct TurboState {
  tjhandle decoder = nullptr;
  tjhandle encoder = nullptr;
  unsigned char* encoded = nullptr;  // tjAlloc'd
  unsigned long encoded_capacity = 0;
  ~TurboState() {
    if (decoder) tjDestroy(decoder);
    if (encoder) tjDestroy(encoder);
    if (encoded) tjFree(encoded);
  }
};

TurboState& turbo() {
  thread_local TurboState state;
  return state;
}

tjhandle decoder() {
  TurboState& s = turbo();
  if (!s.decoder && !(s.decoder = tjInitDecompress())) throw std::runtime_error("cannot start the JPEG decoder");
  return s.decoder;
}

tjhandle encoder() {
  TurboState& s = turbo();
  if (!s.encoder && !(s.encoder = tjInitCompress())) throw std::runtime_error("cannot start the JPEG encoder");
  return s.encoder;
}

std::string error_text(tjhandle h) { return tjGetErrorStr2(h); }

// The thread's output buffer, of the worst-case size for the image and grown only for a
// larger one.
unsigned long reserve_encoded(tjhandle h, int width, int height) {
  TurboState& s = turbo();
  unsigned long needed = tjBufSize(width, height, TJSAMP_420);
  if (needed == static_cast<unsigned long>(-1)) throw std::runtime_error("cannot encode JPEG: " + error_text(h));
  if (needed > s.encoded_capacity) {
    tjFree(s.encoded);
    s.encoded = tjAlloc(static_cast<int>(needed));
    s.encoded_capacity = s.encoded ? needed : 0;
    if (!s.encoded) throw std::runtime_error("cannot encode JPEG: out of memory");
  }
  return s.encoded_capacity;
}

void check_decoded(tjhandle h, int status) {
  if (status == 0) return;
  // Minor stream faults are warnings and the pixels are complete; a file cut short is not.
  std::string message = error_text(h);
  if (tjGetErrorCode(h) != TJERR_WARNING || message.find("Premature end") != std::string::npos)
    throw std::runtime_error("cannot decode JPEG: " + message);
}


// Widens a width x height plane to padded_width x padded_height by repeating its last column
// and row.
void pad_plane(std::vector<unsigned char>& plane, int width, int height, int padded_width, int padded_height) {
  if (padded_width == width && padded_height == height) return;
  std::vector<unsigned char> padded(static_cast<size_t>(padded_width) * padded_height);
  for (int y = 0; y < padded_height; ++y) {
    const unsigned char* src = &plane[static_cast<size_t>(std::min(y, height - 1)) * width];
    unsigned char* dst = &padded[static_cast<size_t>(y) * padded_width];
    std::memcpy(dst, src, static_cast<size_t>(width));
    std::memset(dst + width, src[width - 1], static_cast<size_t>(padded_width - width));
  }
  plane.swap(padded);
}

}  // namespace

JpegSize read_jpeg_size(const unsigned char* data, size_t size) {
  tjhandle h = decoder();
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(h, data, size, &width, &height, &subsamp, &colorspace) != 0)
    throw std::runtime_error("cannot read JPEG header: " + error_text(h));
  return {width, height};
}

int dct_scale_denominator(int width, int height, ScaledSize target) {
  int chosen = 1;
  for (int d : {2, 4, 8}) {
    tjscalingfactor f{1, d};
    // TurboJPEG rounds scaled sides up.
    if (TJSCALED(width, f) < 2 * target.width || TJSCALED(height, f) < 2 * target.height) break;
    chosen = d;
  }
  return chosen;
}

void decode_jpeg(const unsigned char* data, size_t size, int denominator, RgbImage& out) {
  tjhandle h = decoder();
  JpegSize stored = read_jpeg_size(data, size);
  tjscalingfactor f{1, denominator};
  out.width = TJSCALED(stored.width, f);
  out.height = TJSCALED(stored.height, f);
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  check_decoded(h, tjDecompress2(h, data, size, out.rgb.data(), out.width, 0, out.height, TJPF_RGB, 0));
}


std::vector<unsigned char> encode_jpeg(const RgbImage& image, int quality) {
  tjhandle h = encoder();
  TurboState& s = turbo();
  unsigned long size = reserve_encoded(h, image.width, image.height);
  if (tjCompress2(h, image.rgb.data(), image.width, 0, image.height, TJPF_RGB, &s.encoded, &size, TJSAMP_420,
                  quality, TJFLAG_NOREALLOC) != 0)
    throw std::runtime_error("cannot encode JPEG: " + error_text(h));
  return std::vector<unsigned char>(s.encoded, s.encoded + size);
}

bool decode_jpeg_planes(const unsigned char* data, size_t size, int denominator, YuvImage& out) {
  tjhandle h = decoder();
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(h, data, size, &width, &height, &subsamp, &colorspace) != 0)
    throw std::runtime_error("cannot read JPEG header: " + error_text(h));
  if (colorspace != TJCS_YCbCr && colorspace != TJCS_GRAY) return false;
  tjscalingfactor f{1, denominator};
  out.width = TJSCALED(width, f);
  out.height = TJSCALED(height, f);
  out.subsamp = subsamp;
  unsigned char* planes[3] = {};
  int strides[3] = {};
  const int count = subsamp == TJSAMP_GRAY ? 1 : 3;
  for (int i = 0; i < count; ++i) {
    strides[i] = tjPlaneWidth(i, out.width, subsamp);
    out.planes[i].resize(static_cast<size_t>(strides[i]) * tjPlaneHeight(i, out.height, subsamp));
    planes[i] = out.planes[i].data();
  }
  check_decoded(h, tjDecompressToYUVPlanes(h, data, size, planes, out.width, strides, out.height, 0));
  if (subsamp == TJSAMP_GRAY) {
    // Neutral chroma at 4:2:0, so greyscale photos go on like colour ones. The luma plane then
    // needs the 4:2:0 plane size (even sides): the last column and row are repeated.
    out.subsamp = TJSAMP_420;
    pad_plane(out.planes[0], strides[0], tjPlaneHeight(0, out.height, TJSAMP_GRAY),
              tjPlaneWidth(0, out.width, TJSAMP_420), tjPlaneHeight(0, out.height, TJSAMP_420));
    for (int i = 1; i < 3; ++i)
      out.planes[i].assign(static_cast<size_t>(tjPlaneWidth(i, out.width, TJSAMP_420)) *
                               tjPlaneHeight(i, out.height, TJSAMP_420),
                           128);
  }
  return true;
}

std::vector<unsigned char> encode_jpeg_planes(const YuvImage& image, int quality) {
  tjhandle h = encoder();
  TurboState& s = turbo();
  unsigned long size = reserve_encoded(h, image.width, image.height);
  const unsigned char* planes[3] = {image.planes[0].data(), image.planes[1].data(), image.planes[2].data()};
  if (tjCompressFromYUVPlanes(h, planes, image.width, nullptr, image.height, TJSAMP_420, &s.encoded, &size, quality,
                              TJFLAG_NOREALLOC) != 0)
    throw std::runtime_error("cannot encode JPEG: " + error_text(h));
  return std::vector<unsigned char>(s.encoded, s.encoded + size);
}

void planes_to_rgb(const YuvImage& image, RgbImage& out) {
  tjhandle h = decoder();
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  const unsigned char* planes[3] = {image.planes[0].data(), image.planes[1].data(), image.planes[2].data()};
  if (tjDecodeYUVPlanes(h, planes, nullptr, TJSAMP_420, out.rgb.data(), image.width, 0, image.height, TJPF_RGB, 0) !=
      0)
    throw std::runtime_error("cannot convert planes to RGB: " + error_text(h));
}
