#include "photo/heic_decode.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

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

}  // namespace

void decode_heic(const unsigned char* data, size_t size, RgbImage& out) {
  ensure_heif_ready();
  HeifContextPtr ctx(heif_context_alloc());
  check_heif(heif_context_read_from_memory_without_copy(ctx.get(), data, size, nullptr), "HEIFファイルを読み込めません");
  heif_image_handle* raw_handle = nullptr;
  check_heif(heif_context_get_primary_image_handle(ctx.get(), &raw_handle), "HEIFファイルに主画像がありません");
  HeifHandlePtr handle(raw_handle);
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  // The size the container claims, before libheif decodes into memory of that size.
  check_photo_pixels(static_cast<std::uint64_t>(heif_image_handle_get_width(handle.get())),
                     static_cast<std::uint64_t>(heif_image_handle_get_height(handle.get())));
  bool deep = heif_image_handle_get_luma_bits_per_pixel(handle.get()) > 8;
  heif_image* raw_image = nullptr;
  check_heif(heif_decode_image(handle.get(), &raw_image, heif_colorspace_RGB,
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
