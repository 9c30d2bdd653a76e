/*
 * Stateless helpers on path text: two work on the string itself, two go through std::filesystem
 * and back to text.
 */
#include "app/app_paths.h"

#include <filesystem>
#include <string_view>

#include "app/settings_file.h"
#include "platform/path_text.h"

namespace fs = std::filesystem;

std::string program_base_name(const std::string& file_name) {
#ifdef _WIN32
  // Only ".exe" goes: a stem would take the ".0" of "photo-ledger_1.0" for an extension.
  constexpr std::string_view extension = ".exe";
  // Strictly longer, so a file called just ".exe" keeps its name instead of becoming empty. Only
  // the copied tail is lowered: "Ledger.EXE" gives "Ledger".
  if (file_name.size() > extension.size()) {
    std::string tail = file_name.substr(file_name.size() - extension.size());
    for (char& c : tail)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (tail == extension) return file_name.substr(0, file_name.size() - extension.size());
  }
#endif
  return file_name;
}

std::string settings_file_beside(const std::string& executable_dir) {
  std::string path = executable_dir;
  // An empty folder leaves the bare file name; a folder already ending in either separator gets no
  // second one.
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
