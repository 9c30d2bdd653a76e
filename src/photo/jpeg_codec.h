#pragma once
// JPEG decoding (through JpegDecoder, libjpeg) and encoding (through TurboJPEG). The encoder
// and its output buffer are the caller's workspace's, kept from call to call; photos are
// prepared on several threads at once, each with a workspace of its own.
#include <cstddef>
#include <vector>

#include "photo/rgb_image.h"
#include "photo/scaled_size.h"
#include "photo/yuv_image.h"

class PhotoWorkspace;

// The one shrink-on-load rule: the largest DCT scale 1/d (d = 1, 2, 4 or 8) at which libjpeg's
// decode of a width x height JPEG keeps both sides at least `least` (a side of 0 asks nothing).
// Decoding smaller than the picture is shown at would throw detail away that no resampler gets
// back; decoding larger costs time for nothing.
int dct_scale_keeping(int width, int height, ScaledSize least);
// The ledger's use of it on the way to `target`: a decode that still leaves the resampler a
// shrink of at least 2 on both axes. Shrinking further inside the DCT aliases fine repeating
// patterns (rebar, scaffolding).
int dct_scale_denominator(int width, int height, ScaledSize target);

// Decodes to 8-bit RGB at 1/`denominator` of the stored size into `out` (its buffer is reused);
// CMYK and YCCK are converted. Throws std::runtime_error on damaged or truncated data, on every
// libjpeg warning that means lost data, and beyond the limits of photo_limits.h.
void decode_jpeg(const unsigned char* data, size_t size, int denominator, RgbImage& out);

// Baseline JPEG, 4:2:0, at `quality`, with no EXIF block and no colour profile.
std::vector<unsigned char> encode_jpeg(const RgbImage& image, int quality, PhotoWorkspace& workspace);

// Decodes a colour (YCbCr) or greyscale JPEG at 1/`denominator` into its planes, without
// colour conversion; greyscale gets neutral chroma planes (JpegDecoder::read_planes). Returns
// false, leaving `out` unspecified, for other colour spaces (CMYK), which take the RGB road.
// Throws like decode_jpeg.
bool decode_jpeg_planes(const unsigned char* data, size_t size, int denominator, YuvImage& out);

// Baseline JPEG from 4:2:0 planes at `quality`, with no EXIF block and no colour profile.
std::vector<unsigned char> encode_jpeg_planes(const YuvImage& image, int quality, PhotoWorkspace& workspace);

// Converts 4:2:0 planes to 8-bit RGB (for drawing on the photo).
void planes_to_rgb(const YuvImage& image, RgbImage& out, PhotoWorkspace& workspace);
