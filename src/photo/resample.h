#pragma once
// Bicubic resampling of photos to an exact size, plane by plane (see plane_scaler.h).
#include "photo/rgb_image.h"
#include "photo/scaled_size.h"
#include "photo/yuv_image.h"

// Resamples 8-bit RGB `in` to exactly `target` into `out` (its buffer is reused), each
// channel as a plane of its own. Thread-safe.
void resample_cubic(const RgbImage& in, ScaledSize target, RgbImage& out);

// Resamples each plane of `in` so that the luma plane is exactly `target`, the chroma planes
// their 4:2:0 sizes (centred chroma siting is kept). `out`'s buffers are reused. Thread-safe.
void resample_planes(const YuvImage& in, ScaledSize target, YuvImage& out);
