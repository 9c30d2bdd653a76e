/*
 * Encodes a generated colour gradient as a HEIC file, at the size, bit depth, orientation and
 * transparency asked for. The pixels are filled into a libheif image, encoded into a context,
 * joined by the EXIF block if there is one, and streamed to the file through a callback. Any
 * failing libheif call becomes an exception, after which the C objects are still released.
 */
#include <libheif/heif.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "support/photo_fixtures.h"

// HEIC fixtures encoded where they are needed, with libheif's x265 encoder (the Linux tests).

namespace {

void check(const heif_error& err, const char* what) {
  if (err.code != heif_error_Ok) throw std::runtime_error(std::string(what) + ": " + err.message);
}

heif_error write_stream(heif_context*, const void* data, size_t size, void* user) {
  // user is the stream handed to heif_context_write below. A failed write is reported as an error
  // value, since libheif is a C interface and check turns it into an exception afterwards.
  auto* out = static_cast<std::ofstream*>(user);
  out->write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return *out ? heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"}
              : heif_error{heif_error_Encoding_error, heif_suberror_Cannot_write_output_data, "write failed"};
}

}  // namespace

std::filesystem::path write_heic(const std::filesystem::path& path, int width, int height, const HeicOptions& options) {
  heif_context* ctx = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_image* image = nullptr;
  heif_image_handle* handle = nullptr;
  heif_encoding_options* encoding = heif_encoding_options_alloc();
  // Can run after a failure at any step: what was not yet created is still null and is skipped.
  auto release = [&] {
    if (handle) heif_image_handle_release(handle);
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_encoding_options_free(encoding);
    heif_context_free(ctx);
  };
  try {
    check(heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder), "no HEVC encoder");
    check(heif_encoder_set_lossy_quality(encoder, 90), "encoder quality");
    bool deep = options.bit_depth > 8;
    heif_chroma chroma = deep ? (options.alpha ? heif_chroma_interleaved_RRGGBBAA_BE : heif_chroma_interleaved_RRGGBB_BE)
                              : (options.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    check(heif_image_create(width, height, heif_colorspace_RGB, chroma, &image), "image");
    check(heif_image_add_plane(image, heif_channel_interleaved, width, height, options.bit_depth), "plane");
    // Rows are addressed by the stride libheif reports, which may be larger than width times the
    // bytes of a pixel.
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    int channels = options.alpha ? 4 : 3;
    // The largest sample value: 255 for 8 bits, 1023 for 10.
    int max = (1 << options.bit_depth) - 1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Red grows to the right and green downwards, so a turned or mirrored picture can be told.
        // With 8 bits and a width of 101, x = 50 gives red 127. The max(1, ...) keeps a width or
        // height of one pixel from dividing by zero.
        int values[4] = {max * x / std::max(1, width - 1), max * y / std::max(1, height - 1), max / 4,
                         x < width / 2 ? max : 0};  // alpha: the right half transparent
        for (int c = 0; c < channels; ++c) {
          if (deep) {
            // Deep samples take two bytes, high byte first as the _BE layouts require: 1023 is
            // stored as 03 FF.
            uint8_t* p = plane + static_cast<size_t>(y) * stride + (static_cast<size_t>(x) * channels + c) * 2;
            p[0] = static_cast<uint8_t>(values[c] >> 8);
            p[1] = static_cast<uint8_t>(values[c] & 0xFF);
          } else {
            plane[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels + c] =
                static_cast<uint8_t>(values[c]);
          }
        }
      }
    encoding->image_orientation = static_cast<heif_orientation>(options.orientation);
    check(heif_context_encode_image(ctx, image, encoder, encoding, &handle), "encode");
    if (!options.exif.empty())
      check(heif_context_add_exif_metadata(ctx, handle, options.exif.data(), static_cast<int>(options.exif.size())), "exif");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    heif_writer writer{1, write_stream};
    check(heif_context_write(ctx, &writer, &out), "write");
  } catch (...) {
    release();
    throw;
  }
  release();
  return path;
}
