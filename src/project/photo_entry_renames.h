#pragma once
// Keeps the project file's "写真情報" entries with their photos when the photos are renamed, so
// no entry is left naming a photo that is gone.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "project/project_file.h"

// The names of the entries in the project file in `project_folder`, in Normalization Form C;
// none when there is no file. Throws ProjectFileRefused when the file cannot be read.
std::set<std::string> entry_names_in(const std::filesystem::path& project_folder);

// Renames the entries of the renamed photos in the project file (those that carry their new
// name), keeping their place and every other key, and completes the renaming's journal; writes
// nothing when nothing moves. Waits for the project file's lock as `wait` says. Throws
// std::runtime_error.
void carry_photo_entries(const std::filesystem::path& project_folder, const std::vector<RenamedPhoto>& renamed,
                         const ProjectFileWait& wait = {});

// A photo's path below the project folder with "/" separators, as entries name it.
std::string entry_path_of(const std::filesystem::path& project_folder, const std::filesystem::path& photo);
