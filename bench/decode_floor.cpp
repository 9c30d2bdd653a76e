// The floor of a create run: only decoding every photo, at the DCT scale the ledger uses for
// it, on one thread per core. HEIC photos: libheif's decode alone, the same way. With --scale,
// every JPEG at 1/DENOMINATOR instead (the delivery's check decodes at 1/8).
//   bench_decode_floor [--scale DENOMINATOR] FILE...   prints "jpeg_ms_per_photo heic_ms_per_photo"
#include <libheif/heif.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<unsigned char> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool is_heic(const std::string& path) {
  std::string ext = path.substr(path.find_last_of('.') + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  return ext == "heic";
}

// The largest DCT shrink that leaves the resampler a shrink of at least 2 to 1440 pixels.
int dct_denominator(int w, int h) {
  double shrink = std::max(w, h) / 1440.0;
  int denom = 1;
  while (denom < 8 && shrink / (denom * 2) >= 2.0) denom *= 2;
  return denom;
}

void decode_jpeg(tjhandle t, const std::vector<unsigned char>& bytes, std::vector<unsigned char>& pixels,
                 int fixed_denominator) {
  int w = 0, h = 0, sub = 0, cs = 0;
  tjDecompressHeader3(t, bytes.data(), bytes.size(), &w, &h, &sub, &cs);
  int d = fixed_denominator > 0 ? fixed_denominator : dct_denominator(w, h);
  int sw = (w + d - 1) / d, sh = (h + d - 1) / d;
  pixels.resize(static_cast<size_t>(sw) * sh * 3);
  tjDecompress2(t, bytes.data(), bytes.size(), pixels.data(), sw, 0, sh, TJPF_RGB, 0);
}

void decode_heic(const std::string& path) {
  heif_context* ctx = heif_context_alloc();
  heif_context_read_from_file(ctx, path.c_str(), nullptr);
  heif_image_handle* handle = nullptr;
  heif_context_get_primary_image_handle(ctx, &handle);
  heif_image* img = nullptr;
  heif_decode_image(handle, &img, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
  heif_image_release(img);
  heif_image_handle_release(handle);
  heif_context_free(ctx);
}

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> jpegs, heics;
  int first = 1, fixed_denominator = 0;
  if (argc > 2 && std::string(argv[1]) == "--scale") {
    fixed_denominator = std::atoi(argv[2]);
    first = 3;
  }
  for (int i = first; i < argc; ++i) (is_heic(argv[i]) ? heics : jpegs).push_back(argv[i]);
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());

  // Milliseconds per photo with one photo per thread, `threads` at a time.
  auto per_photo = [&](const std::vector<std::string>& files, auto decode_one) {
    if (files.empty()) return 0.0;
    std::atomic<size_t> next{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
      pool.emplace_back([&] {
        tjhandle h = tjInitDecompress();
        std::vector<unsigned char> pixels;
        for (size_t i; (i = next++) < files.size();) decode_one(h, files[i], pixels);
        tjDestroy(h);
      });
    for (auto& t : pool) t.join();
    return ms_since(start) / files.size();
  };
  double jpeg_ms = per_photo(jpegs, [=](tjhandle h, const std::string& f, std::vector<unsigned char>& px) {
    decode_jpeg(h, read_all(f), px, fixed_denominator);
  });
  double heic_ms = per_photo(heics, [](tjhandle, const std::string& f, std::vector<unsigned char>&) { decode_heic(f); });
  std::printf("%.3f %.3f\n", jpeg_ms, heic_ms);
  return 0;
}
