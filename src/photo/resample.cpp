#include "photo/resample.h"

#include <turbojpeg.h>

#include <cstring>

#include "photo/plane_scaler.h"

namespace {

// Repeats the last column and row of the top-left `filled` part of a plane out to `whole`.
void extend_edges(std::vector<unsigned char>& plane, ScaledSize filled, ScaledSize whole) {
  const size_t stride = static_cast<size_t>(whole.width);
  if (filled.width < whole.width)
    for (int y = 0; y < filled.height; ++y) {
      unsigned char* row = &plane[y * stride];
      std::memset(row + filled.width, row[filled.width - 1], static_cast<size_t>(whole.width - filled.width));
    }
  for (int y = filled.height; y < whole.height; ++y)
    std::memcpy(&plane[y * stride], &plane[(filled.height - 1) * stride], stride);
}

}  // namespace

void resample_cubic(const RgbImage& in, ScaledSize target, RgbImage& out) {
  // Interleaved samples are split into planes: libswscale scales RGB only by way of YCbCr,
  // which would cost two rounding conversions.
  thread_local std::vector<unsigned char> from_plane, to_plane;
  const size_t from_pixels = static_cast<size_t>(in.width) * in.height;
  const size_t to_pixels = static_cast<size_t>(target.width) * target.height;
  from_plane.resize(from_pixels);
  to_plane.resize(to_pixels);
  out.width = target.width;
  out.height = target.height;
  out.rgb.resize(to_pixels * 3);
  const PlaneScaler& scaler = thread_scaler({in.width, in.height}, target);
  for (size_t c = 0; c < 3; ++c) {
    for (size_t i = 0; i < from_pixels; ++i) from_plane[i] = in.rgb[i * 3 + c];
    scaler.scale(from_plane.data(), in.width, to_plane.data(), target.width);
    for (size_t i = 0; i < to_pixels; ++i) out.rgb[i * 3 + c] = to_plane[i];
  }
}

void resample_planes(const YuvImage& in, ScaledSize target, YuvImage& out) {
  out.width = target.width;
  out.height = target.height;
  out.subsamp = TJSAMP_420;
  for (int i = 0; i < 3; ++i) {
    ScaledSize from{tjPlaneWidth(i, in.width, in.subsamp), tjPlaneHeight(i, in.height, in.subsamp)};
    ScaledSize to{tjPlaneWidth(i, target.width, TJSAMP_420), tjPlaneHeight(i, target.height, TJSAMP_420)};
    // A luma plane is padded to whole chroma samples: only the photo's own pixels are scaled
    // to the target, or an odd side would be stretched by its padding; the padding of the
    // result repeats the edge. Chroma planes go whole.
    ScaledSize content = i == 0 ? ScaledSize{in.width, in.height} : from;
    ScaledSize scaled = i == 0 ? target : to;
    out.planes[i].resize(static_cast<size_t>(to.width) * to.height);
    thread_scaler(content, scaled).scale(in.planes[i].data(), from.width, out.planes[i].data(), to.width);
    extend_edges(out.planes[i], scaled, to);
  }
}
