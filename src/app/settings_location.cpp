/*
 * Chooses the settings path by trying the executable's folder first and the user's configuration
 * folder second. The marker is looked for before the probe, so an installed copy never has a probe
 * file written beside it. When the environment names no usable user folder, the choice falls back
 * to the file beside the executable.
 */
#include "app/settings_location.h"

#include <fstream>
#include <random>

#include <QString>
#include <QtGlobal>

#include "app/app_paths.h"
#include "app/settings_file.h"
#include "platform/path_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* folder_name = "photo-ledger";

fs::path environment_path(const char* name) { return path_of_utf8(qEnvironmentVariable(name).toStdString()); }

}  // namespace

bool folder_takes_new_files(const fs::path& folder) {
  std::random_device random;
  const fs::path probe = folder / (".photo-ledger-probe-" + std::to_string(random()));
  std::error_code ec;
  // The probe name must be unused: opening it would truncate an existing file, and the clean-up
  // would then delete it.
  if (fs::exists(probe, ec) || !fs::is_directory(folder, ec)) return false;
  bool created = false;
  {
    std::ofstream file(probe, std::ios::binary);
    created = file.is_open();
  }
  // The stream's scope has ended, so the file is closed; Windows would refuse to remove it while
  // open.
  if (created) fs::remove(probe, ec);
  return created;
}

fs::path user_settings_folder() {
#ifdef _WIN32
  const fs::path base = environment_path("APPDATA");
#else
  fs::path base = environment_path("XDG_CONFIG_HOME");
  if (!is_absolute_path(base)) {
    const fs::path home = environment_path("HOME");
    base = is_absolute_path(home) ? home / ".config" : fs::path();
  }
#endif
  if (!is_absolute_path(base)) return {};
  return base / folder_name;
}

std::string settings_file_location(const std::string& executable_dir) {
  const fs::path program_folder = path_of_utf8(executable_dir);
  std::error_code ec;
  const bool installed = fs::exists(program_folder / installed_marker_name, ec);
  if (!installed && folder_takes_new_files(program_folder)) return settings_file_beside(executable_dir);
  const fs::path folder = user_settings_folder();
  if (folder.empty()) return settings_file_beside(executable_dir);
  fs::create_directories(folder, ec);  // a failure shows later as a silent failed write
  return utf8_of((folder / path_of_utf8(settings_file_name)).make_preferred());
}
