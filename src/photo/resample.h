#pragma once
// Bicubic resampling to an exact size through libvips.
#include "photo/rgb_image.h"
#include "photo/scaled_size.h"
#include "photo/yuv_image.h"

// Resamples 8-bit RGB `in` to exactly `target` into `out` (its buffer is reused). Shrinking
// uses vips_reduce with the cubic kernel widened by the shrink, so fine detail does not alias;
// enlarging uses the bicubic interpolator with pixel centres aligned. Thread-safe.
void resample_cubic(const RgbImage& in, ScaledSize target, RgbImage& out);

// Resamples each plane of `in` so that the luma plane is exactly `target`, the chroma planes
// their 4:2:0 sizes (centred chroma siting is kept). `out`'s buffers are reused.
void resample_planes(const YuvImage& in, ScaledSize target, YuvImage& out);
