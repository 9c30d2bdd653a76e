#pragma once
// Bicubic resampling to an exact size through libvips.
#include "photo/placement_math.h"
#include "photo/signboard.h"

// Resamples 8-bit RGB `in` to exactly `target` into `out` (its buffer is reused). Shrinking
// uses vips_reduce with the cubic kernel widened by the shrink, so fine detail does not alias;
// enlarging uses the bicubic interpolator with pixel centres aligned. Thread-safe.
void resample_cubic(const RgbImage& in, ScaledSize target, RgbImage& out);
