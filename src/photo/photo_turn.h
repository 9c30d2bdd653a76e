#pragma once
// Turning a photo upright: a JPEG's EXIF Orientation, then a turn the user asks for, applied
// to the scaled pixels (never to the file, never to the full-size decode).
#include <string_view>

#include "photo/rgb_image.h"
#include "photo/yuv_image.h"

// An optional mirror (left to right, applied first), then 0 to 3 quarter turns clockwise.
struct PhotoTurn {
  bool mirrored = false;
  int quarter_turns = 0;
  bool is_identity() const { return !mirrored && quarter_turns == 0; }
  bool swaps_sides() const { return quarter_turns % 2 == 1; }
  bool operator==(const PhotoTurn&) const = default;
};

// The turn that shows pixels stored with EXIF Orientation `orientation` (1 to 8) upright;
// other values leave them as stored.
PhotoTurn turn_of_orientation(int orientation);
// `turn` followed by `degrees` clockwise (a multiple of 90; others are taken modulo 360
// rounded down to a quarter).
PhotoTurn turned_further(PhotoTurn turn, int degrees);

// IFD0 Orientation (0x0112) of an EXIF block ("Exif\0\0" + TIFF data); 1 when it has none or
// the block is damaged. Never throws.
int exif_orientation(std::string_view exif_block);

// Turns `image` in place; `scratch` is a buffer kept from call to call.
void turn_rgb(RgbImage& image, PhotoTurn turn, RgbImage& scratch);
// Turns 4:2:0 planes in place (4:2:0 stays 4:2:0 when turned); `scratch` as above.
void turn_planes(YuvImage& image, PhotoTurn turn, YuvImage& scratch);
