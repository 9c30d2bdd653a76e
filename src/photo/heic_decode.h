#pragma once
// Decoding a HEIC photo's primary image.
#include <cstddef>

#include "photo/heif_support.h"
#include "photo/rgb_image.h"

// Decodes with libheif's default options (the container's rotation and mirroring applied) to
// 8-bit RGB; deeper samples are scaled to 8 bits. An image with an alpha channel is laid onto
// white, as a JPEG cannot hold transparency. Throws std::runtime_error with libheif's message on failure.
void decode_heic(const unsigned char* data, size_t size, RgbImage& out);

// A decoded primary image's 8-bit R, G and B planes where libheif holds them, read in place.
struct HeicPlanes {
  int width = 0;
  int height = 0;
  const unsigned char* planes[3] = {};
  int strides[3] = {};  // bytes between rows; nothing is readable past a plane's last row
  HeifImagePtr image;   // owns the planes
};

// Decodes like decode_heic, but an 8-bit photo without alpha is left in libheif's planar RGB:
// returns true with its planes in `planes`, which the scaler reads directly, with no
// interleaving and no full-size copy. Otherwise (deeper samples, alpha) returns false with the
// photo in `rgb` as decode_heic gives it. Throws like decode_heic.
bool decode_heic_planes(const unsigned char* data, size_t size, HeicPlanes& planes, RgbImage& rgb);
