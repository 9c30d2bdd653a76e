#include "project/photo_entry_renames.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/path_text.h"
#include "platform/system_reason.h"
#include "platform/temporary_file.h"
#include "project/photo_entries.h"
#include "project/project_file.h"
#include "text/unicode.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

fs::path project_file(const fs::path& project_folder) { return project_folder / path_of_utf8(project_file_name); }

// The project file's object, or nothing when there is no file.
std::optional<ordered_json> stored_object(const fs::path& project_folder) {
  std::error_code ec;
  if (!fs::is_regular_file(project_file(project_folder), ec)) return std::nullopt;
  return read_json_object(project_file(project_folder));
}

}  // namespace

std::string entry_path_of(const fs::path& project_folder, const fs::path& photo) {
  // Names joined as every entry key is, "/" on every system.
  std::vector<std::string> components;
  for (const fs::path& name : relative_to(photo, project_folder)) components.push_back(utf8_of(name));
  return entry_key(components);
}

bool has_entries_for(const fs::path& project_folder, const std::vector<std::string>& photos) {
  std::optional<ordered_json> object;
  try {
    object = stored_object(project_folder);
  } catch (const std::exception& e) {
    // Its entries, if it has any, could not follow their photos.
    throw ProjectFileRefused(unreadable_project_file_text(project_file(project_folder), e.what()));
  }
  if (!object) return false;
  const PhotoEntries entries = photo_entries_in(*object);
  for (const std::string& photo : photos)
    if (entries.find(photo) != nullptr) return true;
  return false;
}

void check_project_file_writable(const fs::path& project_folder) {
  // Tests run as root, where no folder refuses a file: this stands in for one that does.
  if (std::getenv("PHOTO_LEDGER_TEST_PROJECT_FILE_UNWRITABLE") != nullptr) throw std::runtime_error(system_reason(EACCES));
  try {
    TemporaryFile probe(project_folder);
  } catch (const std::system_error& e) {
    throw std::runtime_error(system_reason(e.code()));
  }
}

void carry_photo_entries(const fs::path& project_folder, const std::vector<RenamedPhoto>& renamed,
                         const ProjectFileWait& wait) {
  std::error_code ec;
  if (!fs::is_regular_file(project_file(project_folder), ec)) return;
  std::map<std::string, std::string> new_key;
  for (const RenamedPhoto& photo : renamed) new_key[nfc(photo.from)] = photo.to;
  update_project_file(project_file(project_folder), [&new_key](ordered_json& object) {
    const auto all = object.find(photo_entries_key);
    if (all == object.end() || !all->is_object()) return false;
    ordered_json carried = ordered_json::object();
    bool changed = false;
    for (const auto& [key, value] : all->items()) {
      const auto it = new_key.find(nfc(key));
      changed = changed || it != new_key.end();
      carried[it != new_key.end() ? it->second : key] = value;
    }
    if (changed) *all = std::move(carried);
    return changed;
  }, wait);
}
