// Image quality of the ledger's photo scaling, so that speed is never bought with aliasing.
// For each photo: PSNR of the ledger's prepared JPEG, and of the same cubic resampler run on a
// whole decode (encoded alike), both against a reference made from a whole decode with a
// float Lanczos-3 filter.
//   bench_quality FILE...   prints "file ledger_db whole_decode_db" per line
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/ledger_font.h"
#include "photo/photo_workspace.h"
#include "photo/prepared_photo.h"
#include "photo/resample.h"
#include "photo/scaled_size.h"

namespace {

// Pixels are interleaved RGB, `w * h * 3` bytes with no padding between rows. The pitch of 0
// passed to TurboJPEG and the index sums below rely on that.
struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

// Decodes at full size with the accurate DCT, so that as little error as possible comes from the
// measuring itself.
Image decode(const std::vector<unsigned char>& jpeg) {
  tjhandle t = tjInitDecompress();
  Image img;
  int sub = 0, cs = 0;
  tjDecompressHeader3(t, jpeg.data(), jpeg.size(), &img.w, &img.h, &sub, &cs);
  img.rgb.resize(static_cast<size_t>(img.w) * img.h * 3);
  if (tjDecompress2(t, jpeg.data(), jpeg.size(), img.rgb.data(), img.w, 0, img.h, TJPF_RGB, TJFLAG_ACCURATEDCT))
    throw std::runtime_error("decode failed");
  tjDestroy(t);
  return img;
}

std::vector<unsigned char> encode(const Image& img, int quality) {
  tjhandle t = tjInitCompress();
  // A null buffer makes TurboJPEG allocate the output, which is why it is copied out and released
  // with `tjFree`.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(t, img.rgb.data(), img.w, 0, img.h, TJPF_RGB, &out, &size, TJSAMP_420, quality, 0);
  std::vector<unsigned char> bytes(out, out + size);
  tjFree(out);
  tjDestroy(t);
  return bytes;
}

// The first test returns the limit at 0, where the formula would divide 0 by 0. Beyond 3 the
// kernel ends. Between 1 and 2 it is negative, about -0.135 at 1.5, so results can overshoot the
// range of the input.
double lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-12) return 1;
  if (x >= 3) return 0;
  return 3 * std::sin(M_PI * x) * std::sin(M_PI * x / 3) / (M_PI * M_PI * x * x);
}

// One axis of a separable float Lanczos-3 resample, the kernel widened by the shrink.
std::vector<float> resample_axis(const std::vector<float>& in, int len_in, int len_out, int lines, bool rows) {
  std::vector<float> out(static_cast<size_t>(len_out) * lines * 3);
  // A shrink by 4 widens the support from 3 to 12 source pixels on each side, which filters out
  // detail too fine for the output. When enlarging, the support stays at 3.
  double scale = static_cast<double>(len_in) / len_out, support = 3 * std::max(1.0, scale);
  for (int o = 0; o < len_out; ++o) {
    // Maps pixel centres, not corners: at a shrink of 4, output 0 lands on 1.5, the middle of
    // source pixels 0 to 3.
    double centre = (o + 0.5) * scale - 0.5;
    int first = static_cast<int>(std::floor(centre - support)), last = static_cast<int>(std::ceil(centre + support));
    std::vector<std::pair<int, double>> taps;
    double sum = 0;
    for (int i = first; i <= last; ++i) {
      double wgt = lanczos3((i - centre) / std::max(1.0, scale));
      if (wgt == 0) continue;
      // Past the border the edge pixel is repeated. The weight still comes from the unclamped
      // position, so several taps may name the same pixel.
      taps.emplace_back(std::clamp(i, 0, len_in - 1), wgt);
      sum += wgt;
    }
    for (int l = 0; l < lines; ++l)
      for (int c = 0; c < 3; ++c) {
        double acc = 0;
        for (auto [i, wgt] : taps) {
          // With `rows` the filter runs down the image and `lines` is its width; otherwise it runs
          // along each row and `lines` is the number of rows.
          size_t idx = rows ? (static_cast<size_t>(i) * lines + l) * 3 + c : (static_cast<size_t>(l) * len_in + i) * 3 + c;
          acc += in[idx] * wgt;
        }
        size_t oi = rows ? (static_cast<size_t>(o) * lines + l) * 3 + c : (static_cast<size_t>(l) * len_out + o) * 3 + c;
        // Dividing by the sum of the weights keeps a flat area at its own value.
        out[oi] = static_cast<float>(acc / sum);
      }
  }
  return out;
}

Image lanczos_reference(const Image& src, int w, int h) {
  std::vector<float> f(src.rgb.begin(), src.rgb.end());
  // The first pass narrows the image, so the second has `w` lines, not `src.w`. Values stay
  // unrounded floats between the passes; rounding and clamping to 0..255 come once, at the end.
  auto horizontal = resample_axis(f, src.w, w, src.h, false);
  auto both = resample_axis(horizontal, src.h, h, w, true);
  Image out{w, h, std::vector<unsigned char>(both.size())};
  for (size_t i = 0; i < both.size(); ++i) out.rgb[i] = static_cast<unsigned char>(std::clamp(std::lround(both[i]), 0L, 255L));
  return out;
}

// The ledger's resampler on a whole decode in RGB.
Image whole_decode_cubic(const Image& src, int w, int h, PhotoWorkspace& workspace) {
  RgbImage in{src.w, src.h, src.rgb}, out;
  resample_cubic(in, {w, h}, out, workspace);
  return {out.width, out.height, out.rgb};
}

// Taken over all three channels together. A mean squared error of 1 gives about 48.1 dB; identical
// images would give infinity, so 99 stands in for it.
double psnr(const Image& a, const Image& b) {
  if (a.w != b.w || a.h != b.h) throw std::runtime_error("sizes differ");
  double se = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) {
    double d = double(a.rgb[i]) - b.rgb[i];
    se += d * d;
  }
  double mse = se / a.rgb.size();
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

int main(int argc, char** argv) {
  LedgerFont font(find_ledger_font());
  PhotoWorkspace workspace;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Image whole = decode(bytes);
    ScaledSize size = scaled_size(whole.w, whole.h);
    Image reference = lanczos_reference(whole, size.width, size.height);
    PhotoRequest request;
    request.listed_path = argv[i];
    // The prepared JPEG must come out at exactly the size `scaled_size` gave, or `psnr` throws.
    Image ledger = decode(prepare_photo(request, font, workspace).jpeg);
    Image same_resampler = decode(encode(whole_decode_cubic(whole, size.width, size.height, workspace), photo_qual));
    std::printf("%s %.2f %.2f\n", argv[i], psnr(ledger, reference), psnr(same_resampler, reference));
  }
  return 0;
}
