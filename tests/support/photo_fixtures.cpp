#include "support/photo_fixtures.h"

#include <libheif/heif.h>
#include <turbojpeg.h>

#include <fstream>
#include <stdexcept>

namespace {

// Big-endian TIFF writer: directories first, their out-of-line values after them.
struct TiffWriter {
  std::string bytes;
  void u16(std::uint16_t v) {
    bytes += static_cast<char>(v >> 8);
    bytes += static_cast<char>(v & 0xFF);
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v >> 16));
    u16(static_cast<std::uint16_t>(v & 0xFFFF));
  }
  void put_u32_at(size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
  }
};

struct Entry {
  std::uint16_t tag;
  std::uint16_t type;  // 2 ASCII, 3 SHORT, 4 LONG
  std::string data;    // raw value bytes (ASCII with NUL)
  std::uint32_t inline_value = 0;
};

constexpr std::uint16_t type_ascii = 2, type_short = 3, type_long = 4;

// Writes one directory at the end of `w` with its values after it; returns the offsets in
// `w` of LONG entries' values so pointers can be patched later.
std::vector<size_t> write_ifd(TiffWriter& w, const std::vector<Entry>& entries) {
  size_t start = w.bytes.size();
  size_t data_at = start + 2 + entries.size() * 12 + 4;
  std::string data;
  std::vector<size_t> value_offsets;
  w.u16(static_cast<std::uint16_t>(entries.size()));
  for (const Entry& e : entries) {
    w.u16(e.tag);
    w.u16(e.type);
    if (e.type == type_ascii) {
      w.u32(static_cast<std::uint32_t>(e.data.size()));
      if (e.data.size() <= 4) {
        std::string padded = e.data + std::string(4 - e.data.size(), '\0');
        w.bytes += padded;
      } else {
        w.u32(static_cast<std::uint32_t>(data_at + data.size()));
        data += e.data;
        if (data.size() % 2) data += '\0';
      }
    } else if (e.type == type_short) {
      w.u32(1);
      w.u16(static_cast<std::uint16_t>(e.inline_value));
      w.u16(0);
    } else {
      w.u32(1);
      value_offsets.push_back(w.bytes.size());
      w.u32(e.inline_value);
    }
  }
  w.u32(0);  // no next directory
  w.bytes += data;
  return value_offsets;
}

}  // namespace

std::string exif_app1(const ExifSpec& spec) {
  TiffWriter w;
  w.bytes = "MM";
  w.u16(42);
  w.u32(8);
  std::vector<Entry> ifd0;
  for (const ExifAsciiEntry& e : spec.ifd0) ifd0.push_back({e.tag, type_ascii, e.value + '\0'});
  if (spec.orientation) ifd0.push_back({0x0112, type_short, "", static_cast<std::uint32_t>(spec.orientation)});
  std::vector<Entry> exif;
  if (!spec.date_time_original.empty()) exif.push_back({tag_date_time_original, type_ascii, spec.date_time_original + '\0'});
  if (spec.pixel_x) exif.push_back({0xA002, type_long, "", static_cast<std::uint32_t>(spec.pixel_x)});
  if (spec.pixel_y) exif.push_back({0xA003, type_long, "", static_cast<std::uint32_t>(spec.pixel_y)});
  const bool sub = !exif.empty();
  if (sub) ifd0.push_back({0x8769, type_long, "", 0});
  const size_t next_of_ifd0 = w.bytes.size() + 2 + ifd0.size() * 12;
  std::vector<size_t> pointers = write_ifd(w, ifd0);
  if (sub) {
    w.put_u32_at(pointers.back(), static_cast<std::uint32_t>(w.bytes.size()));
    write_ifd(w, exif);
  }
  if (!spec.thumbnail.empty()) {
    // IFD1: JPEGInterchangeFormat (where the thumbnail starts) and its length.
    w.put_u32_at(next_of_ifd0, static_cast<std::uint32_t>(w.bytes.size()));
    const std::vector<size_t> ifd1 = write_ifd(
        w, {{0x0201, type_long, "", 0}, {0x0202, type_long, "", static_cast<std::uint32_t>(spec.thumbnail.size())}});
    w.put_u32_at(ifd1.front(), static_cast<std::uint32_t>(w.bytes.size()));
    w.bytes += spec.thumbnail;
  }
  return std::string("Exif\0\0", 6) + w.bytes;
}

namespace {

void check(const heif_error& err, const char* what) {
  if (err.code != heif_error_Ok) throw std::runtime_error(std::string(what) + ": " + err.message);
}

heif_error write_stream(heif_context*, const void* data, size_t size, void* user) {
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
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    int channels = options.alpha ? 4 : 3;
    int max = (1 << options.bit_depth) - 1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int values[4] = {max * x / std::max(1, width - 1), max * y / std::max(1, height - 1), max / 4,
                         x < width / 2 ? max : 0};  // alpha: the right half transparent
        for (int c = 0; c < channels; ++c) {
          if (deep) {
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

DecodedRgb decode_rgb(const std::vector<unsigned char>& jpeg) {
  tjhandle h = tjInitDecompress();
  DecodedRgb out;
  int subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(h, jpeg.data(), jpeg.size(), &out.width, &out.height, &subsamp, &colorspace) != 0) {
    tjDestroy(h);
    throw std::runtime_error("not a JPEG");
  }
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  int status = tjDecompress2(h, jpeg.data(), jpeg.size(), out.rgb.data(), out.width, 0, out.height, TJPF_RGB, 0);
  tjDestroy(h);
  if (status != 0) throw std::runtime_error("cannot decode JPEG");
  return out;
}

std::vector<int> jpeg_header_markers(const std::vector<unsigned char>& jpeg) {
  std::vector<int> markers;
  size_t i = 2;
  while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
    int marker = jpeg[i + 1];
    markers.push_back(marker);
    if (marker == 0xDA) break;
    i += 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
  }
  return markers;
}
