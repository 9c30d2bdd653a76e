/*
 * Builds the photos, folder snapshots and report excerpts that the delivery tests compare. A
 * photo's spec is turned into EXIF entries and then into a small JPEG, and a snapshot taken before
 * and after a run shows whether the run touched anything.
 */
#include "support/delivery_fixtures.h"

#include <fstream>

#include "platform/path_text.h"
#include "support/jpeg_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

fs::path make_delivery_photo(const fs::path& path, const DeliveryPhotoSpec& spec) {
  std::vector<ExifAsciiEntry> ifd0;
  if (!spec.software.empty()) ifd0.push_back({0x0131, spec.software});
  if (!spec.date_time.empty()) ifd0.push_back({tag_date_time, spec.date_time});
  // A maker entry keeps the IFD0 non-empty and tells photos apart when asked.
  ifd0.push_back({tag_make, "Camera " + std::to_string(spec.shade)});
  JpegOptions options;
  options.quality = 50;
  // A date_time_original left empty is passed on as it is, unlike the IFD0 texts above, which are
  // left out when empty.
  ExifSpec exif(ifd0, 0, spec.date_time_original);
  exif.pixel_x = spec.exif_width;
  exif.pixel_y = spec.exif_height;
  options.app1 = exif_app1(exif);
  return make_jpeg(path, spec.width, spec.height, options);
}

std::map<std::string, TreeEntry> tree_snapshot(const fs::path& root) {
  std::map<std::string, TreeEntry> entries;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    std::string name = utf8_of(e.path().lexically_relative(root));
    // Windows gives backslashes; with one separator the same expected names serve on every system.
    std::replace(name.begin(), name.end(), '\\', '/');
    TreeEntry entry{"", e.last_write_time()};
    if (e.is_directory()) name += "/";
    else entry.bytes = read_file(e.path());
    entries[name] = entry;
  }
  return entries;
}

DeliveryPhotoSpec shaded(int shade) {
  DeliveryPhotoSpec photo;
  photo.shade = shade;
  return photo;
}

void write_file_at(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string report_before_list(const std::string& report) {
  // The search includes the line break before the heading, so the excerpt ends without one. A
  // report without the list is returned whole.
  const std::size_t list = report.find("\n撮影日時の一覧\n");
  return list == std::string::npos ? report : report.substr(0, list);
}
