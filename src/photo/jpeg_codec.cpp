/*
 * Decodes JPEGs through a JpegDecoder made for each call, and encodes them or converts planes to
 * RGB through TurboJPEG handles kept per thread. A handle is created on first use and lives until
 * its thread ends. Both encoders write into the same per-thread buffer, which is first grown to
 * the worst case for the image, and return a copy of the finished bytes.
 */
#include "photo/jpeg_codec.h"

#include <turbojpeg.h>

#include <stdexcept>
#include <string>

#include "photo/jpeg_decoder.h"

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
  if (!s.decoder && !(s.decoder = tjInitDecompress())) throw std::runtime_error("JPEGの読み込みを開始できません");
  return s.decoder;
}

tjhandle encoder() {
  TurboState& s = turbo();
  if (!s.encoder && !(s.encoder = tjInitCompress())) throw std::runtime_error("JPEGの書き出しを開始できません");
  return s.encoder;
}

std::string error_text(tjhandle h) { return tjGetErrorStr2(h); }

// The thread's output buffer, of the worst-case size for the image and grown only for a
// larger one.
unsigned long reserve_encoded(tjhandle h, int width, int height) {
  TurboState& s = turbo();
  unsigned long needed = tjBufSize(width, height, TJSAMP_420);
  if (needed == static_cast<unsigned long>(-1)) throw std::runtime_error("JPEGを書き出せません: " + error_text(h));
  // The old buffer is freed before the new one is allocated, as its contents are no longer needed.
  // A failed allocation leaves the pointer null and the capacity 0, so the next call tries again.
  if (needed > s.encoded_capacity) {
    tjFree(s.encoded);
    s.encoded = tjAlloc(static_cast<int>(needed));
    s.encoded_capacity = s.encoded ? needed : 0;
    if (!s.encoded) throw std::runtime_error("JPEGを書き出せません: メモリが足りません");
  }
  return s.encoded_capacity;
}

}  // namespace

int dct_scale_denominator(int width, int height, ScaledSize target) {
  int chosen = 1;
  // Tries ever smaller decodes and stops at the first that leaves either side under twice the
  // target. For 4000x3000 to 800x600, 1/2 gives 2000x1500, enough for 1600x1200, but 1/4 gives
  // 1000x750, so the result is 2.
  for (int d : {2, 4, 8}) {
    tjscalingfactor f{1, d};
    // TurboJPEG rounds scaled sides up.
    if (TJSCALED(width, f) < 2 * target.width || TJSCALED(height, f) < 2 * target.height) break;
    chosen = d;
  }
  return chosen;
}

void decode_jpeg(const unsigned char* data, size_t size, int denominator, RgbImage& out) {
  JpegDecoder(data, size).read_rgb(denominator, out);
}

std::vector<unsigned char> encode_jpeg(const RgbImage& image, int quality) {
  tjhandle h = encoder();
  TurboState& s = turbo();
  // `size` goes in as the buffer's capacity and comes back as the JPEG's length. TJFLAG_NOREALLOC
  // stops TurboJPEG from replacing the buffer, which would leave encoded_capacity out of date.
  unsigned long size = reserve_encoded(h, image.width, image.height);
  if (tjCompress2(h, image.rgb.data(), image.width, 0, image.height, TJPF_RGB, &s.encoded, &size, TJSAMP_420,
                  quality, TJFLAG_NOREALLOC) != 0)
    throw std::runtime_error("JPEGを書き出せません: " + error_text(h));
  return std::vector<unsigned char>(s.encoded, s.encoded + size);
}

bool decode_jpeg_planes(const unsigned char* data, size_t size, int denominator, YuvImage& out) {
  return JpegDecoder(data, size).read_planes(denominator, out);
}

std::vector<unsigned char> encode_jpeg_planes(const YuvImage& image, int quality) {
  tjhandle h = encoder();
  TurboState& s = turbo();
  unsigned long size = reserve_encoded(h, image.width, image.height);
  const unsigned char* planes[3] = {image.planes[0].data(), image.planes[1].data(), image.planes[2].data()};
  // Null strides mean that each plane's rows are exactly tjPlaneWidth bytes apart, as read_planes
  // stores them: at 4:2:0 a width of 101 has luma rows of 102 bytes and chroma rows of 51.
  // image.subsamp is not consulted, so the caller must pass 4:2:0 planes.
  if (tjCompressFromYUVPlanes(h, planes, image.width, nullptr, image.height, TJSAMP_420, &s.encoded, &size, quality,
                              TJFLAG_NOREALLOC) != 0)
    throw std::runtime_error("JPEGを書き出せません: " + error_text(h));
  return std::vector<unsigned char>(s.encoded, s.encoded + size);
}

void planes_to_rgb(const YuvImage& image, RgbImage& out) {
  // The conversion needs a decompressor handle although no JPEG data is read.
  tjhandle h = decoder();
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  const unsigned char* planes[3] = {image.planes[0].data(), image.planes[1].data(), image.planes[2].data()};
  if (tjDecodeYUVPlanes(h, planes, nullptr, TJSAMP_420, out.rgb.data(), image.width, 0, image.height, TJPF_RGB, 0) !=
      0)
    throw std::runtime_error("画像をRGBに変換できません: " + error_text(h));
}
