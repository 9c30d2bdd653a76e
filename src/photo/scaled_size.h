#pragma once
// The size and the JPEG quality a photo takes on its way to the page.

inline constexpr int photo_width = 1440;
inline constexpr int photo_qual = 85;
inline constexpr int signboard_qual = 75;  // a photo with a signboard burned in

struct ScaledSize {
  int width = 0;
  int height = 0;
};
// Longer side to photo_width, the other truncated (1611 x 1074 -> 1440 x 959). Throws
// std::runtime_error when a side would be 0.
ScaledSize scaled_size(int width, int height);
