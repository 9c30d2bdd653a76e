#pragma once
// Naming rules of the photo tree: which files are photos, which folders are left out, and
// what folder and file names say about groups, work content and signboards.
#include <filesystem>
#include <string>
#include <string_view>

#include "photo/signboard_request.h"

// Name, lower-cased, ends with ".jpg", ".jpeg" or ".heic".
bool is_photo_file(std::string_view file_name);
// Folders whose names begin with "_" are left out of the ledger.
bool is_excluded_folder(std::string_view folder_name);
// Text after the first "_"; the whole name when it has none.
std::string display_name(std::string_view name);
// Text before the first "_"; the whole name when it has none.
std::string control_part(std::string_view name);

// Component 0 of the photo's path relative to the project folder ("\" read as "/"), or ""
// for a photo directly in the project folder.
std::string group_key(const std::filesystem::path& photo, const std::filesystem::path& project);
// The same from the photo's relative path as UTF-8 text.
std::string group_key_of_relative(std::string_view relative);
// Display work type of a group key (not trimmed).
std::string display_kousyu_of(std::string_view group_key);

std::string work_content_memo(const std::filesystem::path& photo, const std::filesystem::path& project);
std::string work_content_signboard(const std::filesystem::path& photo,
                                   const std::filesystem::path& project);

struct ControlCodes {
  Corner corner = Corner::none;
  Align align = Align::centre;
};
ControlCodes control_codes(const std::filesystem::path& photo, const std::filesystem::path& project);
