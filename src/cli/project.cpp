/*
 * Turns a command's folder argument into a Project. A missing folder is a usage error, while a
 * project file that is there but cannot be completed or read is a failure.
 */
#include "cli/project.h"

#include "cli/exit_code.h"
#include "platform/path_text.h"
#include "text/file_names.h"

namespace fs = std::filesystem;

fs::path absolute_folder(const std::string& argument) {
  return absolute_path(path_of_utf8(argument));
}

void check_work_type(const fs::path& project_folder, const std::string& work_type) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder is refused too. With the
  // error_code, a name that does not exist gets this usage error instead of a filesystem_error.
  if (!is_plain_folder_name(work_type) ||
      !fs::is_directory(fs::symlink_status(project_folder / path_of_utf8(work_type), ec)))
    throw CommandError(exit_usage, "--work-type には PROJECT 直下の工種フォルダの名前を指定してください: " +
                                       work_type);
}

Project open_project(const std::string& argument) {
  std::error_code ec;
  Project project;
  project.folder = absolute_folder(argument);
  if (!fs::is_directory(project.folder, ec)) throw CommandError(exit_usage, "フォルダが見つかりません: " + argument);
  project.file = project.folder / path_of_utf8(project_file_name);
  if (fs::is_regular_file(project.file, ec)) {
    try {
      // A renaming killed before its entries followed is completed before any command reads them.
      complete_rename_journal(project.file);
      project.data = read_project_file(project.file);
    } catch (const std::exception& e) {
      throw CommandError(exit_failed, "エラー\n" + utf8_of(project.file) + ": " + e.what());
    }
  }
  return project;
}
