#pragma once
// Limits that keep a broken or hostile photo from taking the machine's memory or time: a
// photo is refused by what its header claims, before anything of that size is allocated.
#include <cstdint>
#include <stdexcept>

// Generous: the largest camera sensors have about 150 million pixels.
inline constexpr std::uint64_t max_photo_pixels = 200'000'000;
// A photo file larger than this is refused unread; no photo within the pixel limit comes near it.
inline constexpr std::uint64_t max_photo_file_bytes = 512ull << 20;
// Every scan of a progressive JPEG passes over the whole image; cameras and editors write ten
// or so.
inline constexpr int max_progressive_scans = 500;

// A photo that goes beyond one of these limits, named with the limit.
class PhotoLimitExceeded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws PhotoLimitExceeded naming the size when width x height exceeds max_photo_pixels.
void check_photo_pixels(std::uint64_t width, std::uint64_t height);
// Throws PhotoLimitExceeded naming the size when a photo file holds more than
// max_photo_file_bytes, in the words of read_regular_file.
void check_photo_file_size(std::uint64_t bytes);
