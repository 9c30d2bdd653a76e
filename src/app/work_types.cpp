/*
 * Collects the folders offered as work types in one unsorted pass.
 */
#include "app/work_types.h"

#include "platform/path_text.h"
#include "tree/photo_tree.h"

std::vector<std::string> work_type_folders(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::error_code ec;
    // An entry whose type cannot be read is skipped instead of ending the listing.
    if (!entry.is_directory(ec)) continue;
    std::string name = utf8_of(entry.path().filename());
    if (!is_excluded_folder(name)) names.push_back(std::move(name));
  }
  return names;
}
