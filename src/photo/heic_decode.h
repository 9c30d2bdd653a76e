#pragma once
// Decoding a HEIC photo's primary image.
#include <cstddef>

#include "photo/rgb_image.h"

// Decodes with libheif's default options (the container's rotation and mirroring applied) to
// 8-bit RGB; deeper samples are scaled to 8 bits. An image with an alpha channel is laid onto
// white, as a JPEG cannot hold transparency. Throws std::runtime_error with libheif's message on failure.
void decode_heic(const unsigned char* data, size_t size, RgbImage& out);
