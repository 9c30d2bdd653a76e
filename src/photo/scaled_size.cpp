/*
 * Fits a photo's longer side to photo_width, enlarging smaller photos too, and applies the same
 * factor to the other side.
 */
#include "photo/scaled_size.h"

#include <stdexcept>
#include <string>

ScaledSize scaled_size(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::runtime_error("画像に画素がありません (" + std::to_string(width) + "x" + std::to_string(height) + ")");
  double aspect = static_cast<double>(height) / width;
  ScaledSize s;
  // Divide first, then multiply and truncate: 1611 x 1074 gives 959, not 960.
  if (aspect <= 1) {
    s.width = photo_width;
    s.height = static_cast<int>(height * (static_cast<double>(photo_width) / width));
  } else {
    s.width = static_cast<int>(width * (static_cast<double>(photo_width) / height));
    s.height = photo_width;
  }
  // A very long, thin photo truncates to nothing: 3000 x 1 gives a height of 0.48, which becomes
  // 0.
  if (s.width == 0 || s.height == 0)
    throw std::runtime_error("画像 " + std::to_string(width) + "x" + std::to_string(height) +
                             " を縮小すると " + std::to_string(s.width) + "x" + std::to_string(s.height) + " になります");
  return s;
}
