#pragma once
// The size a photo is scaled to on its way to the page.

struct ScaledSize {
  int width = 0;
  int height = 0;
};
// Longer side to photo_width, the other truncated (1611 x 1074 -> 1440 x 959). Throws
// std::runtime_error when a side would be 0.
ScaledSize scaled_size(int width, int height);
