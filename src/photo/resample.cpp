#include "photo/resample.h"

#include <turbojpeg.h>
#include <vips/vips.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

void ensure_vips_ready() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (VIPS_INIT("photo-ledger") != 0) throw std::runtime_error("cannot start libvips");
    // Every photo is seen once: caching would only hold memory. Parallelism comes from the
    // callers' own threads, one vips thread each.
    vips_cache_set_max(0);
    vips_concurrency_set(1);
  });
}

struct ImageUnref {
  void operator()(VipsImage* image) const { g_object_unref(image); }
};
using ImagePtr = std::unique_ptr<VipsImage, ImageUnref>;

[[noreturn]] void fail(const char* what) {
  std::string message = std::string(what) + ": " + vips_error_buffer();
  vips_error_clear();
  throw std::runtime_error(message);
}

// Enlarges by the given per-axis factors (>= 1) with output pixel centres mapped onto input
// pixel centres, to exactly width x height.
ImagePtr enlarge(VipsImage* in, double hscale, double vscale, int width, int height) {
  VipsInterpolate* bicubic = vips_interpolate_new("bicubic");
  VipsArrayInt* area = vips_array_int_newv(4, 0, 0, width, height);
  VipsImage* out = nullptr;
  int status = vips_affine(in, &out, hscale, 0.0, 0.0, vscale, "interpolate", bicubic, "oarea", area, "idx", 0.5,
                           "idy", 0.5, "odx", -0.5, "ody", -0.5, "extend", VIPS_EXTEND_COPY, nullptr);
  vips_area_unref(VIPS_AREA(area));
  g_object_unref(bicubic);
  if (status != 0) fail("cannot enlarge image");
  return ImagePtr(out);
}

// Resamples the top-left `content` part of `stored`, `bands` interleaved 8-bit samples, to
// exactly `target`, then repeats the last column and row out to `padded`, into `out`.
void resample_samples(const std::vector<unsigned char>& in, ScaledSize stored, ScaledSize content, int bands,
                      ScaledSize target, ScaledSize padded, std::vector<unsigned char>& out) {
  ensure_vips_ready();
  ImagePtr image(
      vips_image_new_from_memory(in.data(), in.size(), stored.width, stored.height, bands, VIPS_FORMAT_UCHAR));
  if (!image) fail("cannot wrap image");
  if (content.width != stored.width || content.height != stored.height) {
    VipsImage* next = nullptr;
    if (vips_extract_area(image.get(), &next, 0, 0, content.width, content.height, nullptr) != 0)
      fail("cannot crop image");
    image.reset(next);
  }
  const int width = content.width, height = content.height;
  double hshrink = static_cast<double>(width) / target.width;
  double vshrink = static_cast<double>(height) / target.height;
  // An axis can shrink while the other grows (a 1439 x 1 photo), so each axis goes its own way.
  if (hshrink > 1 && vshrink > 1) {
    VipsImage* next = nullptr;
    if (vips_reduce(image.get(), &next, hshrink, vshrink, "kernel", VIPS_KERNEL_CUBIC, nullptr) != 0)
      fail("cannot shrink image");
    image.reset(next);
  } else if (hshrink > 1) {
    VipsImage* next = nullptr;
    if (vips_reduceh(image.get(), &next, hshrink, "kernel", VIPS_KERNEL_CUBIC, nullptr) != 0) fail("cannot shrink image");
    image.reset(next);
  } else if (vshrink > 1) {
    VipsImage* next = nullptr;
    if (vips_reducev(image.get(), &next, vshrink, "kernel", VIPS_KERNEL_CUBIC, nullptr) != 0) fail("cannot shrink image");
    image.reset(next);
  }
  if (hshrink < 1 || vshrink < 1)
    image = enlarge(image.get(), hshrink < 1 ? 1 / hshrink : 1.0, vshrink < 1 ? 1 / vshrink : 1.0, target.width,
                    target.height);
  if (vips_image_get_width(image.get()) != target.width || vips_image_get_height(image.get()) != target.height)
    throw std::runtime_error("resampled to " + std::to_string(vips_image_get_width(image.get())) + "x" +
                             std::to_string(vips_image_get_height(image.get())) + " instead of " +
                             std::to_string(target.width) + "x" + std::to_string(target.height));
  if (padded.width != target.width || padded.height != target.height) {
    VipsImage* next = nullptr;
    if (vips_embed(image.get(), &next, 0, 0, padded.width, padded.height, "extend", VIPS_EXTEND_COPY, nullptr) != 0)
      fail("cannot pad image");
    image.reset(next);
  }
  // Written straight into the caller's reused buffer: fresh memory costs a page fault per 4 KiB.
  out.resize(static_cast<size_t>(padded.width) * padded.height * bands);
  ImagePtr target_image(
      vips_image_new_from_memory(out.data(), out.size(), padded.width, padded.height, bands, VIPS_FORMAT_UCHAR));
  if (!target_image || vips_image_write(image.get(), target_image.get()) != 0) fail("cannot resample image");
}

}  // namespace

void resample_cubic(const RgbImage& in, ScaledSize target, RgbImage& out) {
  ScaledSize size{in.width, in.height};
  resample_samples(in.rgb, size, size, 3, target, target, out.rgb);
  out.width = target.width;
  out.height = target.height;
}

void resample_planes(const YuvImage& in, ScaledSize target, YuvImage& out) {
  out.width = target.width;
  out.height = target.height;
  out.subsamp = TJSAMP_420;
  for (int i = 0; i < 3; ++i) {
    ScaledSize from{tjPlaneWidth(i, in.width, in.subsamp), tjPlaneHeight(i, in.height, in.subsamp)};
    ScaledSize to{tjPlaneWidth(i, target.width, TJSAMP_420), tjPlaneHeight(i, target.height, TJSAMP_420)};
    // A luma plane is padded to whole chroma samples: only the photo's own pixels are scaled to
    // the target, or an odd side would be stretched by its padding. Chroma planes go whole.
    if (i == 0)
      resample_samples(in.planes[0], from, {in.width, in.height}, 1, target, to, out.planes[0]);
    else
      resample_samples(in.planes[i], from, from, 1, to, to, out.planes[i]);
  }
}
