/*
 * Derives file and folder names from paths held as text; a path to be split becomes a filesystem
 * path, and the part is converted back.
 */
#include "app/app_paths.h"

#include <filesystem>

#include "app/settings_file.h"
#include "platform/path_text.h"

namespace fs = std::filesystem;

std::string program_base_name(const std::string& file_name) {
#ifdef _WIN32
  return utf8_of(path_of_utf8(file_name).stem());
#else
  return file_name;
#endif
}

std::string settings_file_beside(const std::string& executable_dir) {
  std::string path = executable_dir;
  // An empty folder gets no separator, which would otherwise move the file to the root.
  if (!path.empty() && path.back() != '/' && path.back() != char(fs::path::preferred_separator))
    path += char(fs::path::preferred_separator);
  return path + settings_file_name;
}

std::string parent_folder(const std::string& folder) {
  return generic_utf8_of(path_of_utf8(folder).parent_path());
}

std::string last_component(const std::string& folder) {
  return utf8_of(path_of_utf8(folder).filename());
}
