/*
 * Refuses photos whose pixel count or file size exceeds the fixed limits, by throwing an error
 * that names both the value and the limit.
 */
#include "photo/photo_limits.h"

#include <string>

void check_photo_pixels(std::uint64_t width, std::uint64_t height) {
  // The product is taken in 64 bits, and a photo exactly at the limit passes.
  if (width * height > max_photo_pixels)
    throw PhotoLimitExceeded("画素数が多すぎます: " + std::to_string(width) + "x" + std::to_string(height) +
                             " (上限 " + std::to_string(max_photo_pixels) + " 画素)");
}

void check_photo_file_size(std::uint64_t bytes) {
  if (bytes > max_photo_file_bytes)
    throw PhotoLimitExceeded("ファイルが大きすぎます (" + std::to_string(bytes) + " バイト、上限 " +
                             std::to_string(max_photo_file_bytes) + " バイト)");
}
