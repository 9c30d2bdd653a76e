#pragma once
// Where the settings file lives: beside the executable when that folder takes new files, so a
// portable copy keeps its settings with it; else in the user's configuration folder, so an
// installed program (in a system folder) still remembers them. The installer leaves a marker
// beside the program: an installed copy keeps its settings in the user's folder even where its
// own folder happens to take files (an administrator's account, Wine as root).
#include <filesystem>
#include <string>

inline constexpr const char* installed_marker_name = "installed.txt";

// The settings file's path for an executable in `executable_dir` (a native path, as the
// settings file beside it is named).
std::string settings_file_location(const std::string& executable_dir);

// Whether a new file can be created in `folder` (tried, then removed: permissions alone do
// not tell a read-only medium or an access list).
bool folder_takes_new_files(const std::filesystem::path& folder);

// "photo-ledger" in the user's configuration folder: $XDG_CONFIG_HOME (or ~/.config when it is
// unset or not absolute) on Linux, %APPDATA% on Windows. Empty when the environment names none.
std::filesystem::path user_settings_folder();
