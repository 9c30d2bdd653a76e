#pragma once
// The walk of the folder tools: top-down through every depth, in each folder first its own
// files in the order the file system lists them, then each subfolder in listing order, depth
// first. Links to folders are not followed, so a link cycle cannot trap the walk.
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

// Every entry that is not a folder and that `take` accepts. A folder that cannot be listed, or
// an entry whose type cannot be read, goes to `unreadable`; without one it is passed over
// silently.
std::vector<std::filesystem::path> collect_files(
    const std::filesystem::path& root,
    const std::function<bool(const std::filesystem::directory_entry&)>& take,
    const std::function<void(const std::filesystem::path&, const std::error_code&)>& unreadable = {});
