/*
 * Links photo files on disk with the entries that name them, for use around a renaming. Paths
 * become entry keys here, the existing keys can be listed to compare with new names, and
 * carry_photo_entries() moves the entries inside update_project_file(), which holds the project
 * file's lock from reading to writing.
 */
#include "project/photo_entry_renames.h"

#include <optional>
#include <system_error>

#include "platform/path_text.h"
#include "project/photo_entries.h"
#include "project/project_file.h"
#include "text/unicode.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

fs::path project_file(const fs::path& project_folder) { return project_folder / path_of_utf8(project_file_name); }

}  // namespace

std::string entry_path_of(const fs::path& project_folder, const fs::path& photo) {
  // Names joined as every entry key is, "/" on every system.
  std::vector<std::string> components;
  for (const fs::path& name : relative_to(photo, project_folder)) components.push_back(utf8_of(name));
  return entry_key(components);
}

std::set<std::string> entry_names_in(const fs::path& project_folder) {
  std::error_code ec;
  if (!fs::is_regular_file(project_file(project_folder), ec)) return {};
  std::optional<ordered_json> object;
  try {
    object = read_json_object(project_file(project_folder));
  } catch (const std::exception& e) {
    // Its entries, if it has any, could not follow their photos.
    throw ProjectFileRefused(unreadable_project_file_text(project_file(project_folder), e.what()));
  }
  std::set<std::string> names;
  // A missing "写真情報", or one that is not an object, gives an empty set rather than a refusal.
  const auto all = object->find(photo_entries_key);
  if (all != object->end() && all->is_object())
    for (const auto& [key, value] : all->items()) names.insert(nfc(key));
  return names;
}

void carry_photo_entries(const fs::path& project_folder, const std::vector<RenamedPhoto>& renamed,
                         const ProjectFileWait& wait) {
  std::error_code ec;
  // Without a project file there are no entries to carry, so no lock is waited for.
  if (!fs::is_regular_file(project_file(project_folder), ec)) return;
  update_project_file(project_file(project_folder), [&](ordered_json& object) {
    // `true` moves an entry only if the new name exists on disk and the old one is gone, so a
    // photo whose rename failed keeps its entry. Entries the journal has just moved are skipped,
    // as their new key is already there.
    return move_renamed_entries(project_folder, renamed, object, true);
  }, wait);
}
