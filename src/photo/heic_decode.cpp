#include "photo/heic_decode.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "photo/heif_support.h"
#include "photo/photo_limits.h"

namespace {

// One sample of `bits` significant bits at `at` (16-bit little-endian when deep), as 0..255.
unsigned sample(const uint8_t* at, bool deep, uint32_t max) {
  if (!deep) return *at;
  const uint32_t v = at[0] | (uint32_t{at[1]} << 8);
  return static_cast<unsigned>((v * 255 + max / 2) / max);
}

// Interleaved RGB or RGBA samples to 8-bit RGB. Transparent pixels (an iPhone's portrait
// cut-out) are laid onto white, as a page shows them: a JPEG holds no transparency.
void copy_rgb(const heif_image* image, int width, int height, bool deep, bool alpha, RgbImage& out) {
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  if (!plane) throw std::runtime_error("HEIF画像に画素がありません");
  const int bits = deep ? heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved) : 8;
  const uint32_t max = (1u << bits) - 1;
  const int channels = alpha ? 4 : 3;
  const int bytes = deep ? 2 : 1;
  if (!deep && !alpha) {
    for (int y = 0; y < height; ++y)
      std::memcpy(&out.rgb[static_cast<size_t>(y) * width * 3], plane + static_cast<size_t>(y) * stride,
                  static_cast<size_t>(width) * 3);
    return;
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = plane + static_cast<size_t>(y) * stride;
    unsigned char* dst = &out.rgb[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      const uint8_t* px = row + static_cast<size_t>(x) * channels * bytes;
      const unsigned a = alpha ? sample(px + 3 * bytes, deep, max) : 255;
      for (int c = 0; c < 3; ++c) {
        const unsigned v = sample(px + c * bytes, deep, max);
        dst[x * 3 + c] = static_cast<unsigned char>((v * a + 255 * (255 - a) + 127) / 255);
      }
    }
  }
}

// The primary image's handle of the HEIC in `data`, its claimed size within the limits.
HeifHandlePtr primary_image(heif_context* ctx, const unsigned char* data, size_t size) {
  ensure_heif_ready();
  check_heif(heif_context_read_from_memory_without_copy(ctx, data, size, nullptr), "HEIFファイルを読み込めません");
  heif_image_handle* raw_handle = nullptr;
  check_heif(heif_context_get_primary_image_handle(ctx, &raw_handle), "HEIFファイルに主画像がありません");
  HeifHandlePtr handle(raw_handle);
  // The size the container claims, before libheif decodes into memory of that size.
  check_photo_pixels(static_cast<std::uint64_t>(heif_image_handle_get_width(handle.get())),
                     static_cast<std::uint64_t>(heif_image_handle_get_height(handle.get())));
  return handle;
}

void decode_rgb(const heif_image_handle* handle, RgbImage& out) {
  const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
  bool deep = heif_image_handle_get_luma_bits_per_pixel(handle) > 8;
  heif_image* raw_image = nullptr;
  check_heif(heif_decode_image(handle, &raw_image, heif_colorspace_RGB,
                               deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
                                    : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB),
                               nullptr),
             "HEIF画像を読み込めません");
  HeifImagePtr image(raw_image);
  out.width = heif_image_get_width(image.get(), heif_channel_interleaved);
  out.height = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (out.width <= 0 || out.height <= 0) throw std::runtime_error("HEIF画像に画素がありません");
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  copy_rgb(image.get(), out.width, out.height, deep, alpha, out);
}

// Takes the decoded image's 8-bit R, G and B planes in place.
bool take_planes(HeifImagePtr image, HeicPlanes& out) {
  const heif_image* im = image.get();
  const heif_channel channels[3] = {heif_channel_R, heif_channel_G, heif_channel_B};
  const int width = heif_image_get_width(im, heif_channel_R), height = heif_image_get_height(im, heif_channel_R);
  if (width <= 0 || height <= 0) return false;
  for (int i = 0; i < 3; ++i) {
    if (heif_image_get_bits_per_pixel_range(im, channels[i]) != 8 || heif_image_get_width(im, channels[i]) != width ||
        heif_image_get_height(im, channels[i]) != height)
      return false;
    out.planes[i] = heif_image_get_plane_readonly(im, channels[i], &out.strides[i]);
    if (!out.planes[i]) return false;
  }
  out.width = width;
  out.height = height;
  out.image = std::move(image);
  return true;
}

}  // namespace

void decode_heic(const unsigned char* data, size_t size, RgbImage& out) {
  HeifContextPtr ctx(heif_context_alloc());
  decode_rgb(primary_image(ctx.get(), data, size).get(), out);
}

bool decode_heic_planes(const unsigned char* data, size_t size, HeicPlanes& planes, RgbImage& rgb) {
  planes = HeicPlanes{};
  HeifContextPtr ctx(heif_context_alloc());
  HeifHandlePtr handle = primary_image(ctx.get(), data, size);
  const bool plain = !heif_image_handle_has_alpha_channel(handle.get()) &&
                     heif_image_handle_get_luma_bits_per_pixel(handle.get()) <= 8 &&
                     heif_image_handle_get_chroma_bits_per_pixel(handle.get()) <= 8;
  if (plain) {
    // Planar RGB is libheif's cheapest result (it converts to it with the photo's own colour
    // matrix and range), and it is scaled where it lies.
    heif_image* raw_image = nullptr;
    check_heif(heif_decode_image(handle.get(), &raw_image, heif_colorspace_RGB, heif_chroma_444, nullptr),
               "HEIF画像を読み込めません");
    if (take_planes(HeifImagePtr(raw_image), planes)) return true;
    planes = HeicPlanes{};
  }
  decode_rgb(handle.get(), rgb);
  return false;
}
