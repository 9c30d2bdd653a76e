#pragma once
// What the checks read of each photo file, kept between runs by path with the file's size and
// modification time: a run after an edit of the entries reads no photo again, only the ones
// that changed, and its checks of the texts run on what was kept.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "delivery/photo_facts.h"
#include "photo/blackboard.h"

// What the checks read of one photo, in one read: its facts and its blackboard.
struct PhotoReading {
  PhotoFacts facts;
  BlackboardReading board;
};

// Safe to use from the delivery's read-ahead workers at once.
class PhotoReadings {
 public:
  // The photo's reading, kept when the file still has the size and time it had then, else
  // read now and kept. Throws as read_photo does.
  PhotoReading of(const std::filesystem::path& path);
  // Files read, not taken from what was kept, since this was made.
  std::size_t files_read() const { return files_read_; }

 private:
  struct Kept {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    PhotoReading reading;
  };
  std::mutex mutex_;
  std::map<std::filesystem::path, Kept> kept_;
  std::atomic<std::size_t> files_read_ = 0;
};

// One read of the photo, nothing kept.
PhotoReading read_checked_photo(const std::filesystem::path& path);
