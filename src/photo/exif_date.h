#pragma once
#include <filesystem>
#include <string>

// Shoot date of a JPEG or HEIC photo from IFD0 (DateTimeOriginal or DateTime). Form 0:
// "yyyymmddHHMMSS", falling back to the earlier of the file's creation and modification time;
// form 1: "yyyy/mm/dd HH:MM:SS", no fallback; any other form: "". A path that is not a
// regular file (missing, a FIFO, a device) gives "" in both forms. Never throws.
std::string get_exif_datetime(const std::filesystem::path& file_path, int format_flag = 0);
