#pragma once
// A photo's picture for a screen, small and upright: the camera's EXIF thumbnail when it is
// large enough, else the photo decoded at a DCT scale, so no photo is decoded whole for it.
#include <cstddef>
#include <filesystem>
#include <string>

#include "photo/rgb_image.h"

struct PhotoThumbnail {
  // Upright as the ledger places the photo (a JPEG's EXIF Orientation, then 台帳の回転), at least the
  // asked size on its longer side unless the photo is smaller; empty when `failure` says why.
  RgbImage image;
  bool from_exif = false;
  bool blackboard = false;  // the photo carries an electronic blackboard
  std::string failure;
};

// One photo's thumbnail of at least `size` pixels on its longer side, turned further by
// `ledger_turn` degrees clockwise (the entry's 台帳の回転) once upright, as the ledger places it;
// never throws. Safe on any thread once init_blackboard_reading has run.
PhotoThumbnail read_photo_thumbnail(const std::filesystem::path& photo, int size, int ledger_turn = 0);

// A JPEG's pixels (of a prepared photo, say) decoded at the DCT scale that keeps them at least
// `least_width` wide. Throws std::runtime_error on damaged data.
RgbImage decoded_at_least(const unsigned char* data, std::size_t size, int least_width);

