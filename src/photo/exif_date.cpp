#include "photo/exif_date.h"

#include <optional>
#include <system_error>

#include "photo/exif_block.h"
#include "photo/shoot_date_text.h"
#include "platform/file_times.h"
#include "platform/local_time.h"

namespace {

std::optional<ShootDateTime> exif_shoot_date(const std::filesystem::path& file_path) {
  try {
    std::string value = first_ifd0_date_value(read_exif_block(file_path));
    if (value.empty()) return std::nullopt;
    return parse_exif_datetime(value);
  } catch (...) {
    return std::nullopt;  // an unreadable or damaged file simply has no EXIF date
  }
}

std::optional<ShootDateTime> file_time_date(const std::filesystem::path& file_path) {
  std::optional<std::time_t> t = earliest_file_time(file_path);
  if (!t) return std::nullopt;
  std::optional<std::tm> local = to_local_time(*t);
  if (!local) return std::nullopt;
  return ShootDateTime{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                       local->tm_hour,        local->tm_min,     local->tm_sec};
}

}  // namespace

std::string get_exif_datetime(const std::filesystem::path& file_path, int format_flag) {
  if (format_flag != 0 && format_flag != 1) return "";
  try {
    // A FIFO or device named like a photo is no photo: no date, not even its file times, so
    // the renaming leaves it alone.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_path, ec)) return "";
    std::optional<ShootDateTime> date = exif_shoot_date(file_path);
    if (!date && format_flag == 0) date = file_time_date(file_path);
    return date ? format_shoot_date(*date, format_flag) : "";
  } catch (...) {
    return "";
  }
}
