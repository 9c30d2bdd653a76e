#pragma once
// The entries of the work-type list.
#include <filesystem>
#include <string>
#include <vector>

// Names of the folder's direct subfolders in the order the file system lists them, without
// plain files and without names beginning with "_". Throws std::filesystem::filesystem_error
// when the folder cannot be listed.
std::vector<std::string> work_type_folders(const std::filesystem::path& folder);
