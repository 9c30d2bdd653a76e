#pragma once
// One libswscale context: bicubic scaling of 8-bit planes from one size to another.
#include <memory>

#include "photo/scaled_size.h"

struct SwsContext;

// Scales single 8-bit planes of size `from` to size `to` with the Catmull-Rom bicubic
// (B = 0, C = 0.5), its support widened by the shrink so fine detail does not alias. Pixel
// centres stay aligned (a centre maps to a centre) and each axis has its own factor.
// Bit-exact: the same output on every CPU. A scaler is used by one thread at a time; a
// worker keeps those it made in its PhotoWorkspace (photo_workspace.h).
class PlaneScaler {
 public:
  // Throws std::runtime_error when libswscale refuses the sizes.
  PlaneScaler(ScaledSize from, ScaledSize to);

  ScaledSize from() const { return from_; }
  ScaledSize to() const { return to_; }

  // Reads from() pixels of `src`, rows `src_stride` bytes apart, and writes to() pixels into
  // `dst`, rows `dst_stride` bytes apart. Throws std::runtime_error when libswscale fails.
  void scale(const unsigned char* src, int src_stride, unsigned char* dst, int dst_stride) const;

  // Whether a scaler of these sizes takes its source in bands: narrower planes need the padded
  // copies of scale.
  static bool takes_bands(ScaledSize from, ScaledSize to);
  // One band of the source, rows `first_row` to `first_row + row_count - 1`, `src_stride`
  // bytes apart, with at least 16 bytes readable after the last row. Bands come in order from
  // row 0; they may be gone after the call. Writes the output rows the band completes into
  // `dst`, the whole output plane, and returns how many. The result of all bands is that of
  // scale. Throws std::runtime_error when libswscale fails.
  int scale_band(const unsigned char* src, int src_stride, int first_row, int row_count, unsigned char* dst,
                 int dst_stride) const;

 private:
  // libswscale's own call on one plane: the output rows it wrote, negative on failure.
  int scale_rows(const unsigned char* src, int src_stride, int first_row, int row_count, unsigned char* dst,
                 int dst_stride) const;

  struct FreeContext {
    void operator()(SwsContext* context) const;
  };
  ScaledSize from_;
  ScaledSize to_;
  std::unique_ptr<SwsContext, FreeContext> context_;
};
