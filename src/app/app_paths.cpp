#include "app/app_paths.h"

#include <filesystem>

#include "app/settings_file.h"

namespace fs = std::filesystem;

std::string program_base_name(const std::string& file_name) {
#ifdef _WIN32
  return text_of(path_of(file_name).stem());
#else
  return file_name;
#endif
}

std::string settings_file_beside(const std::string& executable_dir) {
  std::string path = executable_dir;
  if (!path.empty() && path.back() != '/' && path.back() != char(fs::path::preferred_separator))
    path += char(fs::path::preferred_separator);
  return path + settings_file_name;
}

std::filesystem::path path_of(const std::string& utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string text_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::string parent_folder(const std::string& folder) {
  return text_of(path_of(folder).parent_path().generic_string());
}

std::string last_component(const std::string& folder) {
  return text_of(path_of(folder).filename());
}
