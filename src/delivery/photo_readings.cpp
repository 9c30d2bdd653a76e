/*
 * Serves a photo's reading from a map by path and reads the file again when its size or
 * modification time differs.
 */
#include "delivery/photo_readings.h"

#include <system_error>
#include <utility>

PhotoReading read_checked_photo(const std::filesystem::path& path) {
  PhotoRead read = read_photo(path);
  return {std::move(read.facts), blackboard_of_packet(read.xmp_packet)};
}

PhotoReading PhotoReadings::of(const std::filesystem::path& path) {
  std::error_code size_error, time_error;
  // Taken before the read, so a file changed during it no longer matches at the next call. If
  // either query fails, nothing is looked up or kept.
  const std::uintmax_t size = std::filesystem::file_size(path, size_error);
  const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path, time_error);
  const bool known = !size_error && !time_error;
  if (known) {
    const std::lock_guard lock(mutex_);
    if (const auto it = kept_.find(path); it != kept_.end() && it->second.size == size && it->second.modified == modified)
      return it->second.reading;
  }
  // The lock is not held while reading, so workers can read different photos at the same time.
  ++files_read_;
  PhotoReading reading = read_checked_photo(path);
  if (known) {
    const std::lock_guard lock(mutex_);
    kept_[path] = {size, modified, reading};
  }
  return reading;
}
