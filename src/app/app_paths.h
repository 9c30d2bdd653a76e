#pragma once
// Names the program takes from where it is installed.
#include <filesystem>
#include <string>

// The executable's file name without the extension executables carry on this system (".exe"
// on Windows, none elsewhere), so "photo-ledger_1.0" keeps its ".0".
std::string program_base_name(const std::string& file_name);
// The settings file in the executable's folder, joined with the system's separator.
std::string settings_file_beside(const std::string& executable_dir);
// The parent of a folder path as the chooser spells it (a root stays itself) and its last
// component ("" for a root).
std::string parent_folder(const std::string& folder);
std::string last_component(const std::string& folder);
