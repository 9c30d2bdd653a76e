#include "photo/exif_date.h"

#include <optional>
#include <system_error>

#include <libexif/exif-data.h>

#include "photo/exif_block.h"
#include "platform/file_times.h"
#include "platform/local_time.h"

namespace {

std::string entry_value(ExifContent* ifd, ExifTag tag) {
  return ifd ? exif_entry_text(exif_content_get_entry(ifd, tag)) : "";
}

std::optional<ShootDateTime> file_time_date(const std::filesystem::path& file_path) {
  std::optional<std::time_t> t = earliest_file_time(file_path);
  if (!t) return std::nullopt;
  std::optional<std::tm> local = to_local_time(*t);
  if (!local) return std::nullopt;
  return ShootDateTime{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                       local->tm_hour,        local->tm_min,     local->tm_sec};
}

bool is_regular(const std::filesystem::path& file_path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file_path, ec);
}

}  // namespace

ExifShootDate exif_shoot_date(std::string_view exif_block) {
  ExifShootDate shot;
  if (exif_block.empty()) return shot;
  try {
    // The file's own entries only: libexif's defaults would add a DateTime it does not have.
    const ExifDataPtr data = load_exif_entries(exif_block);
    if (!data) return shot;
    // Cameras and phones put DateTimeOriginal in the Exif sub-IFD; a few writers put it in IFD0.
    // DateTime is the time of the last change, so it only stands in.
    std::string original = entry_value(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
    if (original.empty()) original = entry_value(data->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME_ORIGINAL);
    if (!original.empty()) {
      shot.date = parse_exif_datetime(original);
      if (shot.date) return shot;
      shot.original_invalid = true;
    }
    const std::string date_time = entry_value(data->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME);
    if (!date_time.empty()) shot.date = parse_exif_datetime(date_time);
  } catch (...) {
    shot.date.reset();  // a damaged block simply has no date
  }
  return shot;
}

ExifShootDate read_shoot_date(const std::filesystem::path& file_path) {
  try {
    // A FIFO or device named like a photo is no photo: reading it could wait for ever.
    if (!is_regular(file_path)) return {};
    return exif_shoot_date(read_exif_block(file_path));
  } catch (...) {
    return {};  // an unreadable or damaged file simply has no EXIF date
  }
}

ExifShootDate shoot_date_of(const unsigned char* data, std::size_t size) {
  try {
    return exif_shoot_date(exif_block_of(data, size));
  } catch (...) {
    return {};  // a damaged container simply has no EXIF date
  }
}

std::string get_exif_datetime(const std::filesystem::path& file_path, ShootDateForm format_flag) {
  if (format_flag != ShootDateForm::compact && format_flag != ShootDateForm::readable) return "";
  try {
    // Nor does it get its file times, so the renaming leaves it alone.
    if (!is_regular(file_path)) return "";
    std::optional<ShootDateTime> date = read_shoot_date(file_path).date;
    if (!date && format_flag == ShootDateForm::compact) date = file_time_date(file_path);
    return date ? format_shoot_date(*date, format_flag) : "";
  } catch (...) {
    return "";
  }
}
