#pragma once
// The walk of the folder tools: top-down through every depth, in each folder first its own
// files in the order the file system lists them, then each subfolder in listing order, depth
// first. Folders that cannot be listed are passed over silently; links to folders are not
// followed, so a link cycle cannot trap the walk.
#include <filesystem>
#include <functional>
#include <vector>

// Every entry that is not a folder and that `take` accepts.
std::vector<std::filesystem::path> collect_files(
    const std::filesystem::path& root,
    const std::function<bool(const std::filesystem::directory_entry&)>& take);
