#pragma once
#include <vector>

// 8-bit RGB pixels, rows of width * 3 bytes.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};
