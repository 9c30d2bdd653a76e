#include "photo/placement_math.h"

// Placeholder until photos are scaled.
ScaledSize scaled_size(int width, int height) { return {width, height}; }
PhotoBox photo_box(ScaledSize, double, double, double, double) { return {}; }
std::string photo_status_line(int, int, ScaledSize, int, bool) { return ""; }
