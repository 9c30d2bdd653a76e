/*
 * Builds the list of work types from a folder's direct subfolders, throwing when the listing
 * itself fails.
 */
#include "app/work_types.h"

#include "platform/folder_entries.h"
#include "platform/path_text.h"
#include "tree/photo_tree.h"

std::vector<std::string> work_type_folders(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code listing;
  const std::vector<std::filesystem::directory_entry> entries = folder_entries(folder, listing);
  if (listing) throw std::filesystem::filesystem_error("フォルダを読み込めません", folder, listing);
  for (const auto& entry : entries) {
    std::error_code ec;
    // An entry whose type cannot be read gives false and is skipped, so it does not fail the whole
    // list.
    if (!entry.is_directory(ec)) continue;
    std::string name = utf8_of(entry.path().filename());
    if (!is_excluded_folder(name)) names.push_back(std::move(name));
  }
  return names;
}
