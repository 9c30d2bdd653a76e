#pragma once
#include <vector>

// A photo as the JPEG codec holds it: a luma plane and two chroma planes (Y, Cb, Cr), the
// chroma subsampled as `subsamp` (a TurboJPEG TJSAMP value) gives. Scaling these planes and
// encoding them again skips two colour conversions and halves the samples to filter; as the
// conversions are linear, the pixels come out as from RGB, to within rounding.
struct YuvImage {
  int width = 0;
  int height = 0;
  int subsamp = 0;
  std::vector<unsigned char> planes[3];
};
