/*
 * Turns a HEIC file held in memory into tightly packed 8-bit RGB. decode_heic opens the container,
 * takes the primary image's handle, and refuses an alpha channel or too many pixels before it
 * decodes anything. The decoded image then goes through one of two row copiers, chosen by sample
 * depth, which write into out.rgb and rely on it having its full size already. Failures leave as
 * exceptions, and the owning pointers release the libheif objects on every path.
 */
#include "photo/heic_decode.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "photo/heif_support.h"
#include "photo/photo_limits.h"

namespace {

void copy_rgb8(const heif_image* image, int width, int height, RgbImage& out) {
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  if (!plane) throw std::runtime_error("HEIF画像に画素がありません");
  // libheif may pad its rows, so stride can exceed width * 3. Copying row by row leaves the
  // padding behind, where a single memcpy would shear the picture.
  for (int y = 0; y < height; ++y)
    std::memcpy(&out.rgb[static_cast<size_t>(y) * width * 3], plane + static_cast<size_t>(y) * stride,
                static_cast<size_t>(width) * 3);
}

// 16-bit little-endian samples of `bits` significant bits, scaled to 0..255 with rounding.
void copy_rgb_deep(const heif_image* image, int width, int height, RgbImage& out) {
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  if (!plane) throw std::runtime_error("HEIF画像に画素がありません");
  int bits = heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved);
  uint32_t max = (1u << bits) - 1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = plane + static_cast<size_t>(y) * stride;
    unsigned char* dst = &out.rgb[static_cast<size_t>(y) * width * 3];
    for (int i = 0; i < width * 3; ++i) {
      uint32_t v = row[2 * i] | (uint32_t{row[2 * i + 1]} << 8);
      // Adding max / 2 rounds to nearest: at 10 bits max is 1023, so 512 gives (130560 + 511) /
      // 1023 = 128.
      dst[i] = static_cast<unsigned char>((v * 255 + max / 2) / max);
    }
  }
}

}  // namespace

void decode_heic(const unsigned char* data, size_t size, RgbImage& out) {
  ensure_heif_ready();
  HeifContextPtr ctx(heif_context_alloc());
  // The context reads the caller's bytes in place, so `data` must stay valid until ctx is released
  // on return.
  check_heif(heif_context_read_from_memory_without_copy(ctx.get(), data, size, nullptr), "HEIFファイルを読み込めません");
  heif_image_handle* raw_handle = nullptr;
  check_heif(heif_context_get_primary_image_handle(ctx.get(), &raw_handle), "HEIFファイルに主画像がありません");
  HeifHandlePtr handle(raw_handle);
  if (heif_image_handle_has_alpha_channel(handle.get())) throw std::runtime_error("透明部分のあるHEIF画像はJPEGにできません");
  // The size the container claims, before libheif decodes into memory of that size.
  check_photo_pixels(static_cast<std::uint64_t>(heif_image_handle_get_width(handle.get())),
                     static_cast<std::uint64_t>(heif_image_handle_get_height(handle.get())));
  // This one flag picks both the decoded format and the copier below; the two must agree, as one
  // reads two bytes per sample and the other one.
  bool deep = heif_image_handle_get_luma_bits_per_pixel(handle.get()) > 8;
  heif_image* raw_image = nullptr;
  check_heif(heif_decode_image(handle.get(), &raw_image, heif_colorspace_RGB,
                               deep ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB, nullptr),
             "HEIF画像を読み込めません");
  HeifImagePtr image(raw_image);
  out.width = heif_image_get_width(image.get(), heif_channel_interleaved);
  out.height = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (out.width <= 0 || out.height <= 0) throw std::runtime_error("HEIF画像に画素がありません");
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  if (deep)
    copy_rgb_deep(image.get(), out.width, out.height, out);
  else
    copy_rgb8(image.get(), out.width, out.height, out);
}
