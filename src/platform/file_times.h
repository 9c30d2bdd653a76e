#pragma once
// The file-system times that stand in for a photo's shoot date.
#include <ctime>
#include <filesystem>
#include <optional>

// The earlier of the file's creation time and its last modification, in whole seconds. The
// creation time is the birth time where the file system keeps one (Windows, statx on Linux),
// else the status-change time. Empty when the file's times cannot be read.
std::optional<std::time_t> earliest_file_time(const std::filesystem::path& path);
