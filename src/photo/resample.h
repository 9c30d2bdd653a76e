#pragma once
// Bicubic resampling of photos to an exact size, plane by plane (see plane_scaler.h).
#include <cstddef>

#include "photo/rgb_image.h"
#include "photo/scaled_size.h"
#include "photo/yuv_image.h"

class JpegDecoder;
class PhotoWorkspace;

// Resamples 8-bit RGB `in` to exactly `target` into `out` (its buffer is reused), each
// channel as a plane of its own, with the scalers and buffers of `workspace`.
void resample_cubic(const RgbImage& in, ScaledSize target, RgbImage& out, PhotoWorkspace& workspace);

// Resamples each plane of `in` so that the luma plane is exactly `target`, the chroma planes
// their 4:2:0 sizes (centred chroma siting is kept). `out`'s buffers are reused; the scalers
// are `workspace`'s.
void resample_planes(const YuvImage& in, ScaledSize target, YuvImage& out, PhotoWorkspace& workspace);

// Resamples planar 8-bit R, G and B of `size`, read where they lie (`planes[i]` with rows
// `strides[i]` bytes apart, nothing readable past a plane's last row), to exactly
// `target` into interleaved `out`, as resample_cubic resamples the same pixels interleaved.
void resample_rgb_planes_in_place(ScaledSize size, const unsigned char* const planes[3], const int strides[3],
                                  ScaledSize target, RgbImage& out, PhotoWorkspace& workspace);

// Decodes a colour or greyscale JPEG at 1/`denominator` and resamples its planes to `target`,
// byte for byte as decode_jpeg_planes followed by resample_planes, but in one pass: each band
// of decoded rows is scaled while it is still in the cache, and no whole decoded plane is
// held. Returns false, like decode_jpeg_planes, for JPEGs that take the RGB road. Throws like
// decode_jpeg_planes.
bool decode_resampled_planes(const unsigned char* data, size_t size, int denominator, ScaledSize target,
                             YuvImage& out, PhotoWorkspace& workspace);
// The same with a decoder that has read the header and decoded nothing yet.
bool decode_resampled_planes(JpegDecoder& decoder, int denominator, ScaledSize target, YuvImage& out,
                             PhotoWorkspace& workspace);
