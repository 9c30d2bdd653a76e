#pragma once
// Keeps the project file's "写真情報" entries with their photos when the photos are renamed, so
// no entry is left naming a photo that is gone.
#include <filesystem>
#include <string>
#include <vector>

#include "project/project_file.h"

struct RenamedPhoto {
  std::string from;  // paths below the project folder, "/" separators
  std::string to;
};

// Whether the project file in `project_folder` has an entry for one of the photos (compared in
// Normalization Form C); false when there is no file. Throws ProjectFileRefused when the file
// cannot be read.
bool has_entries_for(const std::filesystem::path& project_folder, const std::vector<std::string>& photos);

// Throws std::runtime_error with the reason unless a temporary file can be made beside the
// project file, which is how it is written.
void check_project_file_writable(const std::filesystem::path& project_folder);

// Renames the entries of the renamed photos in the project file, keeping their place and every
// other key; writes nothing when no entry names one of them. Waits for the project file's lock
// as `wait` says. Throws std::runtime_error.
void carry_photo_entries(const std::filesystem::path& project_folder, const std::vector<RenamedPhoto>& renamed,
                         const ProjectFileWait& wait = {});

// A photo's path below the project folder with "/" separators, as entries name it.
std::string entry_path_of(const std::filesystem::path& project_folder, const std::filesystem::path& photo);
