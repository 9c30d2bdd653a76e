#pragma once
// Opening the project folder named on the command line, the same step for every command.
#include <filesystem>
#include <string>

#include "project/project_file.h"

struct Project {
  std::filesystem::path folder;  // absolute, without a trailing separator
  std::filesystem::path file;    // its project file
  ProjectData data;              // from the project file, or the defaults when there is none
};

// As a folder choice in the window takes it: throws CommandError with exit_usage when the
// folder does not exist and with exit_failed when its project file cannot be read.
Project open_project(const std::string& argument);

// A folder named on the command line: absolute, without a trailing separator.
std::filesystem::path absolute_folder(const std::string& argument);

// Throws CommandError with exit_usage unless `work_type` names one first-level folder of the
// project and nothing else: a path there would bring photos from outside the project into
// its ledger or delivery. A folder whose name begins with "_" may be named on purpose.
void check_work_type(const std::filesystem::path& project_folder, const std::string& work_type);
