#pragma once
// The file-system times that stand in for a photo's shoot date.
#include <compare>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

// The earlier of the file's creation time and its last modification, in whole seconds. The
// creation time is the birth time where the file system keeps one (Windows, statx on Linux),
// else the status-change time. Empty when the file's times cannot be read.
std::optional<std::time_t> earliest_file_time(const std::filesystem::path& path);

// A file's modification time as the file system keeps it, to the nanosecond where it can.
struct FileTime {
  std::int64_t seconds = 0;       // since 1970-01-01 UTC
  std::uint32_t nanoseconds = 0;  // below the second
  auto operator<=>(const FileTime&) const = default;
};

// The file's last modification (a link followed); empty, with the reason in `ec`, when it
// cannot be read.
std::optional<FileTime> modification_time(const std::filesystem::path& path, std::error_code& ec);
// Gives the file that modification time, leaving its other times; false, with the reason in
// `ec`, when it cannot. The file system may round it to its own resolution (FAT: 2 seconds).
bool set_modification_time(const std::filesystem::path& path, const FileTime& time, std::error_code& ec);
