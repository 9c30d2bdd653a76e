#include "app/settings_file.h"

#include <exception>

#include "project/project_file.h"

using nlohmann::ordered_json;

ordered_json default_app_state() {
  ordered_json state = ordered_json::object();
  state["current_init_dir"] = "";
  state["sekousya_entry"] = "";
  state["shoot_date_check"] = "";  // the empty text until a job stores the check box
  return state;
}

bool xlsx_ledger_wanted(const ordered_json& app_state) {
  const auto found = app_state.find(xlsx_ledger_key);
  return found != app_state.end() && found->is_boolean() && found->get<bool>();
}

std::optional<ordered_json> read_settings_file(const std::filesystem::path& path) {
  try {
    return read_json_object(path);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void write_settings_file(const std::filesystem::path& path, const ordered_json& app_state) {
  try {
    write_json_file(path, app_state);
  } catch (const std::exception&) {
    // The settings file is a convenience; the record in memory stays in force.
  }
}

void write_settings_member(const std::filesystem::path& path, const std::string& key, const ordered_json& value) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (ec) return;
  std::optional<ordered_json> on_disk = exists ? read_settings_file(path) : ordered_json::object();
  if (!on_disk) return;  // the user's file, whatever it holds, is not replaced by a part of it
  (*on_disk)[key] = value;
  write_settings_file(path, *on_disk);
}
