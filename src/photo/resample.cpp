#include "photo/resample.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "photo/jpeg_decoder.h"
#include "photo/photo_workspace.h"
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

// How plane `i` of a photo laid out as `in` becomes plane `i` of a 4:2:0 photo of `target`.
struct PlaneScaling {
  ScaledSize from;     // the plane as decoded
  ScaledSize to;       // the plane of the result
  ScaledSize content;  // the part of `from` that is scaled...
  ScaledSize scaled;   // ...into this part of `to`; the rest of `to` repeats its edges
};

PlaneScaling plane_scaling(const YuvImage& in, ScaledSize target, int i) {
  PlaneScaling p;
  p.from = {tjPlaneWidth(i, in.width, in.subsamp), tjPlaneHeight(i, in.height, in.subsamp)};
  p.to = {tjPlaneWidth(i, target.width, TJSAMP_420), tjPlaneHeight(i, target.height, TJSAMP_420)};
  // A luma plane is padded to whole chroma samples: only the photo's own pixels are scaled to
  // the target, or an odd side would be stretched by its padding. Chroma planes go whole.
  p.content = i == 0 ? ScaledSize{in.width, in.height} : p.from;
  p.scaled = i == 0 ? target : p.to;
  return p;
}

// Scales a plane of scaler.from() read where it lies, rows `stride` bytes apart, with nothing
// readable past its last row, into `dst` of scaler.to(). `spare` is scratch memory.
void scale_in_place(const PlaneScaler& scaler, const unsigned char* src, int stride, unsigned char* dst,
                    int dst_stride, std::vector<unsigned char>& spare) {
  const ScaledSize from = scaler.from();
  const size_t row_bytes = static_cast<size_t>(from.width);
  if (!PlaneScaler::takes_bands(from, scaler.to())) {
    // Narrow planes are scaled from a packed copy, as scale wants them.
    spare.resize(row_bytes * static_cast<size_t>(from.height));
    for (int y = 0; y < from.height; ++y) std::memcpy(&spare[y * row_bytes], src + static_cast<size_t>(y) * stride, row_bytes);
    scaler.scale(spare.data(), from.width, dst, dst_stride);
    return;
  }
  // libswscale's vector code may read a little past a row: within the plane that is the next
  // row, but past the last row the memory is not the plane's, so the last row goes from a copy.
  const int last = from.height - 1;
  int rows = 0;
  if (last > 0) rows += scaler.scale_band(src, stride, 0, last, dst, dst_stride);
  spare.assign(row_bytes + JpegDecoder::band_spare_bytes, 0);
  std::memcpy(spare.data(), src + static_cast<size_t>(last) * stride, row_bytes);
  rows += scaler.scale_band(spare.data(), from.width, last, 1, dst, dst_stride);
  if (rows != scaler.to().height)
    throw std::runtime_error("画像を縮小できません: " + std::to_string(rows) + " 行しか得られませんでした");
}

void start_result(ScaledSize target, YuvImage& out) {
  out.width = target.width;
  out.height = target.height;
  out.subsamp = TJSAMP_420;
}

// Scales a photo's planes band by band as the decoder hands them over, each plane through a
// scaler of its own, as the planes' bands come interleaved.
class BandResampler {
 public:
  BandResampler(const YuvImage& layout, ScaledSize target, YuvImage& out, PhotoWorkspace& workspace) : out_(out) {
    start_result(target, out_);
    for (int i = 0; i < 3; ++i) {
      scaling_[i] = plane_scaling(layout, target, i);
      scalers_[i] = &workspace.scaler(scaling_[i].content, scaling_[i].scaled, i);
      out_.planes[i].resize(static_cast<size_t>(scaling_[i].to.width) * scaling_[i].to.height);
    }
  }

  void take(int plane, int first_row, int row_count, const unsigned char* rows, int stride) {
    // The luma's rows below the photo's own are padding, which is not scaled.
    row_count = std::min(row_count, scaling_[plane].content.height - first_row);
    if (row_count <= 0) return;
    rows_out_[plane] += scalers_[plane]->scale_band(rows, stride, first_row, row_count, out_.planes[plane].data(),
                                                    scaling_[plane].to.width);
  }

  void finish() {
    for (int i = 0; i < 3; ++i) {
      const PlaneScaling& p = scaling_[i];
      if (rows_out_[i] != p.scaled.height)
        throw std::runtime_error("画像を縮小できません: " + std::to_string(rows_out_[i]) + " 行しか得られませんでした");
      extend_edges(out_.planes[i], p.scaled, p.to);
    }
  }

 private:
  YuvImage& out_;
  PlaneScaling scaling_[3];
  const PlaneScaler* scalers_[3] = {};
  int rows_out_[3] = {};
};

}  // namespace

void resample_cubic(const RgbImage& in, ScaledSize target, RgbImage& out, PhotoWorkspace& workspace) {
  // Interleaved samples are split into planes: libswscale scales RGB only by way of YCbCr,
  // which would cost two rounding conversions.
  std::vector<unsigned char>& from_plane = workspace.from_plane;
  std::vector<unsigned char>& to_plane = workspace.to_plane;
  const size_t from_pixels = static_cast<size_t>(in.width) * in.height;
  const size_t to_pixels = static_cast<size_t>(target.width) * target.height;
  from_plane.resize(from_pixels);
  to_plane.resize(to_pixels);
  out.width = target.width;
  out.height = target.height;
  out.rgb.resize(to_pixels * 3);
  const PlaneScaler& scaler = workspace.scaler({in.width, in.height}, target);
  for (size_t c = 0; c < 3; ++c) {
    for (size_t i = 0; i < from_pixels; ++i) from_plane[i] = in.rgb[i * 3 + c];
    scaler.scale(from_plane.data(), in.width, to_plane.data(), target.width);
    for (size_t i = 0; i < to_pixels; ++i) out.rgb[i * 3 + c] = to_plane[i];
  }
}

void resample_planes(const YuvImage& in, ScaledSize target, YuvImage& out, PhotoWorkspace& workspace) {
  start_result(target, out);
  for (int i = 0; i < 3; ++i) {
    const PlaneScaling p = plane_scaling(in, target, i);
    out.planes[i].resize(static_cast<size_t>(p.to.width) * p.to.height);
    workspace.scaler(p.content, p.scaled).scale(in.planes[i].data(), p.from.width, out.planes[i].data(), p.to.width);
    extend_edges(out.planes[i], p.scaled, p.to);
  }
}

void resample_rgb_planes_in_place(ScaledSize size, const unsigned char* const planes[3], const int strides[3],
                                  ScaledSize target, RgbImage& out, PhotoWorkspace& workspace) {
  const size_t to_pixels = static_cast<size_t>(target.width) * target.height;
  out.width = target.width;
  out.height = target.height;
  out.rgb.resize(to_pixels * 3);
  std::vector<unsigned char>& to_plane = workspace.to_plane;
  to_plane.resize(to_pixels);
  const PlaneScaler& scaler = workspace.scaler(size, target);
  for (size_t c = 0; c < 3; ++c) {
    scale_in_place(scaler, planes[c], strides[c], to_plane.data(), target.width, workspace.from_plane);
    for (size_t i = 0; i < to_pixels; ++i) out.rgb[i * 3 + c] = to_plane[i];
  }
}

bool decode_resampled_planes(JpegDecoder& decoder, int denominator, ScaledSize target, YuvImage& out,
                             PhotoWorkspace& workspace) {
  YuvImage layout;
  if (!decoder.plane_layout(denominator, layout)) return false;
  bool in_bands = true;
  for (int i = 0; i < 3; ++i) {
    const PlaneScaling p = plane_scaling(layout, target, i);
    in_bands = in_bands && PlaneScaler::takes_bands(p.content, p.scaled);
  }
  if (!in_bands) {
    YuvImage whole;
    decoder.read_planes(denominator, whole);
    resample_planes(whole, target, out, workspace);
    return true;
  }
  BandResampler resampler(layout, target, out, workspace);
  decoder.read_plane_bands(denominator, layout,
                           [&resampler](int plane, int first_row, int row_count, const unsigned char* rows,
                                        int stride) { resampler.take(plane, first_row, row_count, rows, stride); });
  resampler.finish();
  return true;
}

bool decode_resampled_planes(const unsigned char* data, size_t size, int denominator, ScaledSize target,
                             YuvImage& out, PhotoWorkspace& workspace) {
  JpegDecoder decoder(data, size);
  return decode_resampled_planes(decoder, denominator, target, out, workspace);
}
