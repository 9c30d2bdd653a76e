#pragma once
// What the delivery tests share: camera-like photos with the EXIF entries the checks read, a
// host that records the run, and snapshots of folder trees.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"

struct DeliveryPhotoSpec {
  int width = 1000;  // 1,000,000 pixels: inside the guide
  int height = 1000;
  std::string date_time_original = "2024:05:01 09:00:00";  // Exif sub-IFD; "" for none
  std::string date_time;                                   // IFD0; "" for none
  std::string software;                                    // IFD0; "" for none
  int shade = 0;  // a different shade gives different bytes
  int exif_width = 0;   // PixelXDimension/PixelYDimension; 0 for none
  int exif_height = 0;
};

std::filesystem::path make_delivery_photo(const std::filesystem::path& path, const DeliveryPhotoSpec& spec = {});
// The default photo in a shade of its own, so that no two share their bytes.
DeliveryPhotoSpec shaded(int shade);

struct DeliveryTestHost : Host {
  std::vector<std::string> statuses;
  std::size_t last_done = 0, last_total = 0;
  std::function<bool()> interrupt = [] { return false; };

  void status(const std::string& text) override { statuses.push_back(text); }
  void progress(std::size_t done, std::size_t total) override {
    last_done = done;
    last_total = total;
  }
  bool stop_requested() override { return interrupt(); }
};

// Every entry below `root` ("/" separators; folders end in "/") with its bytes and its
// modification time, so a test sees any change.
struct TreeEntry {
  std::string bytes;
  std::filesystem::file_time_type modified;
  bool operator==(const TreeEntry&) const = default;
};
std::map<std::string, TreeEntry> tree_snapshot(const std::filesystem::path& root);
// Writes the file, creating its folders.
void write_file_at(const std::filesystem::path& path, const std::string& content);

// The check report up to its summary line, without the list of shoot dates after it.
std::string report_before_list(const std::string& report);
