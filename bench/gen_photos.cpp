// Writes camera-like photos for the benchmark: gradients, texture, fine repeating patterns
// (rebar meshes alias when scaled carelessly) and sensor noise, as JPEG at quality 92 or HEIC.
//   bench_gen_photos jpeg OUT.jpg WIDTH HEIGHT SEED [--date-time-original "YYYY:MM:DD HH:MM:SS"]
//                    [--exif-thumbnail LONGER_SIDE]   (a camera's JPEG thumbnail in EXIF's IFD1)
//                    [--orientation N]   (IFD0 Orientation, as a phone held upright writes 6)
//                    [--quality Q]       (92 unless given; a camera's finest setting is near 97)
//   bench_gen_photos heic OUT.heic WIDTH HEIGHT SEED
//   bench_gen_photos zoneplate OUT.jpg WIDTH HEIGHT
#include <libheif/heif.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The random draws come in a fixed order: two frequencies, the mesh pitch, three tints, then noise
// per channel, row by row. One seed therefore repeats a scene, and adding or moving a draw changes
// everything after it.
std::vector<unsigned char> scene(int w, int h, unsigned seed) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  std::mt19937 rng(seed);
  std::normal_distribution<float> noise(0.f, 6.f);
  std::uniform_real_distribution<float> u(0.f, 1.f);
  // Frequencies are in radians per pixel: 0.002 to 0.006 makes waves roughly 3100 to 1050 pixels
  // long. The mesh pitch is 9 to 15 pixels whatever the image size.
  float fx = 0.002f + 0.004f * u(rng), fy = 0.002f + 0.004f * u(rng), mesh = 9.f + 6.f * u(rng);
  float tint[3] = {0.8f + 0.4f * u(rng), 0.8f + 0.4f * u(rng), 0.8f + 0.4f * u(rng)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sky = 1.f - static_cast<float>(y) / h;
      float hills = 0.5f + 0.5f * std::sin(x * fx + 3 * std::sin(y * fy));
      float texture = 0.5f + 0.5f * std::sin(x * 0.11f + y * 0.07f) * std::cos(y * 0.13f - x * 0.05f);
      bool in_mesh = y > h / 2 && x > w / 3 && x < 2 * w / 3;
      // fmod below 2.5 marks lines two to three pixels wide at every multiple of the pitch, across
      // and down, within the middle third of the lower half.
      float rebar = in_mesh && (std::fmod(x, mesh) < 2.5f || std::fmod(y, mesh) < 2.5f) ? 0.35f : 0.f;
      // The weights keep base between 18 (60 less 120 * 0.35) and 220 (60 + 110 + 50). A tint of
      // up to 1.2 can lift that to 264 even before noise, hence the clamp below.
      float base = 60.f + 110.f * sky * hills + 50.f * texture - 120.f * rebar;
      unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      for (int c = 0; c < 3; ++c) {
        float v = base * tint[c] + noise(rng);
        // Clamped while still a float, since converting an out-of-range float to unsigned char is
        // undefined.
        p[c] = static_cast<unsigned char>(std::clamp(v, 0.f, 255.f));
      }
    }
  }
  return rgb;
}

// Concentric rings whose frequency grows to the edge: any aliasing shows as false rings.
std::vector<unsigned char> zone_plate(int w, int h) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  // The phase k * r * r advances by 2 * k * r per pixel, which is pi/2, a period of four pixels,
  // at the middle of the longer edge. Even a square's corners reach only about 0.71 pi, below the
  // limit of pi, so the plate itself holds no aliasing.
  double k = M_PI / (2.0 * std::max(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double dx = x - w / 2.0, dy = y - h / 2.0;
      auto v = static_cast<unsigned char>(127.5 + 127.5 * std::cos(k * (dx * dx + dy * dy)));
      unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = p[1] = p[2] = v;
    }
  return rgb;
}

// The scene shrunk by averaging boxes, to `longer` pixels on its longer side.
std::vector<unsigned char> shrunk(const std::vector<unsigned char>& rgb, int w, int h, int longer, int& sw, int& sh) {
  // Source pixels per output pixel on both axes: 4000x3000 to 160 gives f = 25 and 160x120. The
  // floor of 1 keeps a very narrow picture from rounding to no width or height.
  const double f = static_cast<double>(std::max(w, h)) / longer;
  sw = std::max(1, static_cast<int>(w / f + 0.5)), sh = std::max(1, static_cast<int>(h / f + 0.5));
  std::vector<unsigned char> out(static_cast<size_t>(sw) * sh * 3);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      // A box ends where the next begins because both edges truncate the same product, so no pixel
      // between them is skipped or counted twice. With f = 2.5 the boxes are 0-2, 2-5 and 5-7,
      // ends excluded.
      const int x0 = static_cast<int>(x * f), x1 = std::min(w, static_cast<int>((x + 1) * f));
      const int y0 = static_cast<int>(y * f), y1 = std::min(h, static_cast<int>((y + 1) * f));
      for (int c = 0; c < 3; ++c) {
        long sum = 0, n = 0;
        for (int yy = y0; yy < y1; ++yy)
          for (int xx = x0; xx < x1; ++xx, ++n) sum += rgb[(static_cast<size_t>(yy) * w + xx) * 3 + c];
        // With f below 1, when `longer` exceeds the photo's own side, a box can hold no pixel; n
        // is then 0 and the output black.
        out[(static_cast<size_t>(y) * sw + x) * 3 + c] = static_cast<unsigned char>(n ? sum / n : 0);
      }
    }
  return out;
}

std::string encoded(const std::vector<unsigned char>& rgb, int w, int h, int quality) {
  tjhandle t = tjInitCompress();
  // A null buffer makes TurboJPEG allocate one itself, so it has to go back through tjFree, after
  // the bytes are copied out.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (tjCompress2(t, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_420, quality, 0) != 0) {
    std::fprintf(stderr, "encode failed: %s\n", tjGetErrorStr2(t));
    std::exit(1);
  }
  std::string bytes(reinterpret_cast<char*>(out), size);
  tjFree(out);
  tjDestroy(t);
  return bytes;
}

// An EXIF APP1 segment as a camera writes one: DateTimeOriginal in the Exif sub-IFD, and a
// JPEG thumbnail in IFD1 (JPEGInterchangeFormat and its length), and IFD0's Orientation, each
// when given.
std::string exif_app1(const std::string& date_time_original, const std::string& thumbnail = "", int orientation = 0) {
  std::string tiff("II\x2a\0\x08\0\0\0", 8);
  auto u16 = [&tiff](unsigned v) { tiff += static_cast<char>(v & 0xFF), tiff += static_cast<char>(v >> 8); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
  auto entry = [&](unsigned tag, unsigned type, unsigned count, unsigned value) { u16(tag), u16(type), u32(count), u32(value); };
  const bool dated = !date_time_original.empty(), thumbed = !thumbnail.empty(), oriented = orientation > 0;
  // IFD0 at 8, then the sub-IFD (18 bytes) and its 20 bytes of text, then IFD1 (42 bytes) and
  // the thumbnail; offsets count from the TIFF header.
  const unsigned ifd0_entries = (dated ? 1u : 0u) + (oriented ? 1u : 0u);
  const unsigned ifd0_size = 2 + 12 * ifd0_entries + 4;
  const unsigned sub = 8 + ifd0_size, ifd1 = sub + (dated ? 18 + 20 : 0);
  u16(ifd0_entries);
  if (oriented) entry(0x0112, 3, 1, static_cast<unsigned>(orientation));  // a SHORT in the value's first half
  if (dated) entry(0x8769, 4, 1, sub);
  u32(thumbed ? ifd1 : 0);
  if (dated) {
    u16(1), entry(0x9003, 2, 20, sub + 18), u32(0);
    tiff += date_time_original.substr(0, 19);
    tiff.resize(sub + 18 + 20, '\0');
  }
  if (thumbed) {
    u16(3), entry(0x0103, 3, 1, 6), entry(0x0201, 4, 1, ifd1 + 42),
        entry(0x0202, 4, 1, static_cast<unsigned>(thumbnail.size())), u32(0);
    tiff += thumbnail;
  }
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  const std::size_t length = payload.size() + 2;
  return std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + payload;
}

void write_jpeg(const std::string& path, const std::vector<unsigned char>& rgb, int w, int h, int quality,
                const std::string& date_time_original = "", int thumbnail_side = 0, int orientation = 0) {
  const std::string jpeg = encoded(rgb, w, h, quality);
  std::string thumbnail;
  if (thumbnail_side > 0) {
    int tw = 0, th = 0;
    const std::vector<unsigned char> small = shrunk(rgb, w, h, thumbnail_side, tw, th);
    thumbnail = encoded(small, tw, th, 85);
  }
  std::ofstream file(path, std::ios::binary);
  const std::string app1 =
      date_time_original.empty() && thumbnail.empty() && orientation == 0
          ? ""
          : exif_app1(date_time_original, thumbnail, orientation);
  file.write(jpeg.data(), 2);  // SOI, then the EXIF block as cameras place it
  file.write(app1.data(), static_cast<std::streamsize>(app1.size()));
  file.write(jpeg.data() + 2, static_cast<std::streamsize>(jpeg.size() - 2));
}

void write_heic(const std::string& path, const std::vector<unsigned char>& rgb, int w, int h) {
  heif_context* ctx = heif_context_alloc();
  heif_encoder* enc = nullptr;
  heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &enc);
  heif_encoder_set_lossy_quality(enc, 80);
  heif_image* img = nullptr;
  heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &img);
  heif_image_add_plane(img, heif_channel_interleaved, w, h, 8);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(img, heif_channel_interleaved, &stride);
  // Copied row by row because libheif may pad its rows: stride can be larger than w * 3.
  for (int y = 0; y < h; ++y) std::copy_n(&rgb[static_cast<size_t>(y) * w * 3], w * 3, plane + static_cast<size_t>(y) * stride);
  heif_error err = heif_context_encode_image(ctx, img, enc, nullptr, nullptr);
  // Writes only after a successful encode; a failure of either step reaches the one check below.
  if (err.code == heif_error_Ok) err = heif_context_write_to_file(ctx, path.c_str());
  if (err.code != heif_error_Ok) {
    std::fprintf(stderr, "HEIC encode failed: %s\n", err.message);
    std::exit(1);
  }
  heif_image_release(img);
  heif_encoder_release(enc);
  heif_context_free(ctx);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s jpeg|heic|zoneplate OUT WIDTH HEIGHT [SEED]\n", argv[0]);
    return 2;
  }
  std::string kind = argv[1], out = argv[2];
  int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
  unsigned seed = argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 1;
  std::string date_time_original;
  int thumbnail_side = 0, orientation = 0, quality = 92;
  for (int i = 6; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--date-time-original") date_time_original = argv[i + 1];
    if (std::string(argv[i]) == "--exif-thumbnail") thumbnail_side = std::atoi(argv[i + 1]);
    if (std::string(argv[i]) == "--orientation") orientation = std::atoi(argv[i + 1]);
    if (std::string(argv[i]) == "--quality") quality = std::atoi(argv[i + 1]);
  }
  if (kind == "jpeg") write_jpeg(out, scene(w, h, seed), w, h, quality, date_time_original, thumbnail_side, orientation);
  else if (kind == "heic") write_heic(out, scene(w, h, seed), w, h);
  else if (kind == "zoneplate") write_jpeg(out, zone_plate(w, h), w, h, 98);
  else return 2;
  return 0;
}
