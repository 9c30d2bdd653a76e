#include "cli/project.h"

#include "cli/exit_code.h"
#include "text/path_text.h"

namespace fs = std::filesystem;

Project open_project(const std::string& argument) {
  std::error_code ec;
  Project project;
  project.folder = fs::absolute(path_of_utf8(argument), ec).lexically_normal();
  if (!project.folder.has_filename()) project.folder = project.folder.parent_path();
  if (!fs::is_directory(project.folder, ec)) throw CommandError(exit_usage, "フォルダが見つかりません: " + argument);
  project.file = project.folder / path_of_utf8(project_file_name);
  if (fs::is_regular_file(project.file, ec)) {
    try {
      project.data = read_project_file(project.file);
    } catch (const std::exception& e) {
      throw CommandError(exit_failed, "エラー\n" + utf8_of(project.file) + ": " + e.what());
    }
  }
  return project;
}
