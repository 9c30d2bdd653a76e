#pragma once
// libjpeg's decompressor in one place. It sees every warning libjpeg gives, so a photo that
// lost data (cut short, damaged) fails instead of coming out partly grey, while the harmless
// warnings common in camera files pass. It also keeps to the limits of photo_limits.h.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>

#include "photo/rgb_image.h"
#include "photo/yuv_image.h"

// The JPEG's data is damaged or cut short: "JPEGを読み込めません: {reason}（{libjpeg's message}）".
class JpegDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JpegDecoder {
 public:
  // Reads the header of the JPEG in `data` (kept, not copied). Throws JpegDataError ("JPEGを読み
  // 込めません: {reason}（{libjpeg's message}）"), or PhotoLimitExceeded (photo_limits.h) with the
  // limit's text.
  JpegDecoder(const unsigned char* data, std::size_t size);
  // Hands over the file's next bytes, valid until the next call; none at the end.
  using Input = std::function<std::span<const unsigned char>()>;
  // Reads the header of the JPEG that `input` gives, in whatever blocks it gives it; a JPEG
  // larger than memory is read through without being held. Throws like the constructor
  // above, and passes on what `input` throws.
  explicit JpegDecoder(Input input);
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // As stored: the decoder applies no EXIF orientation (prepare_photo turns the scaled pixels).
  int width() const;
  int height() const;

  // Decodes a colour (YCbCr) or greyscale JPEG at 1/`denominator` into its planes, without
  // colour conversion, in the file's own subsampling `out.subsamp` as TurboJPEG gives them:
  // each plane of its tjPlaneWidth x tjPlaneHeight, its last column and row repeated where
  // that exceeds the picture.
  // Greyscale gets neutral chroma planes at 4:2:0. Returns false, having decoded nothing, for
  // other colour spaces and sample layouts. Throws like the constructor.
  bool read_planes(int denominator, YuvImage& out);

  // Receives a plane's rows `first_row` to `first_row + row_count - 1`, `stride` (the plane's
  // width) bytes apart, with band_spare_bytes readable after the last. The rows are valid only
  // during the call.
  using PlaneBand = std::function<void(int plane, int first_row, int row_count, const unsigned char* rows,
                                       int stride)>;
  static constexpr std::size_t band_spare_bytes = 64;

  // Decodes like read_planes, but hands each plane over in bands of rows as they are decoded,
  // in order, the rows below the picture (repeating its last) last of all, instead of holding
  // whole planes; a greyscale JPEG's neutral chroma planes come whole, after its luma. `layout`
  // gets the width, height and subsampling before the first band. Returns false, having
  // decoded nothing, where read_planes does. Throws like the constructor, and passes on what
  // `band` throws.
  bool read_plane_bands(int denominator, YuvImage& layout, const PlaneBand& band);

  // The width, height and subsampling read_planes would give, without decoding; false where
  // it returns false.
  bool plane_layout(int denominator, YuvImage& layout);

  // Decodes at 1/`denominator` to 8-bit RGB; CMYK and YCCK (Adobe's inverted form when the
  // APP14 marker says so) are converted. Call once, instead of a plane decode (or after one
  // that returned false). Throws like the constructor.
  void read_rgb(int denominator, RgbImage& out);

  // Decodes at 1/`denominator` and keeps nothing: every coded bit is still read, so this finds
  // what a decode would fail on. Call once, instead of any other decode. Throws like the
  // constructor.
  void read_through(int denominator);

 private:
  struct State;
  struct PlaneGeometry;
  bool plane_geometry(int denominator, PlaneGeometry& geometry);
  std::unique_ptr<State> state_;
};
