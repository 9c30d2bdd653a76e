#pragma once
// The settings file "工事写真台帳設定.txt" (settings_location.h says where it lies): the window's
// remembered start folder, contractor and check box, in the text form of the project file.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

inline constexpr const char* settings_file_name = "工事写真台帳設定.txt";

// The settings record: "current_init_dir", "sekousya_entry", "shoot_date_check" (the last
// one "" until a job stores true or false), "写真一覧" (the photo view's window and pane sizes,
// once it has been opened), plus whatever else the file held.
nlohmann::ordered_json default_app_state();
// The settings record's key of the ツール menu's "Excelの台帳も作成する": true when a create run
// writes the Excel workbook beside the PDF; false or missing when not.
inline constexpr const char* xlsx_ledger_key = "xlsx_ledger";
bool xlsx_ledger_wanted(const nlohmann::ordered_json& app_state);

// The file's object, or nothing when it is missing or unreadable (silent by design).
std::optional<nlohmann::ordered_json> read_settings_file(const std::filesystem::path& path);
// Failures are ignored; the record in memory stays.
void write_settings_file(const std::filesystem::path& path, const nlohmann::ordered_json& app_state);
// Sets one member of the settings file as it stands on disk (a missing file gets an object of
// that member alone) and writes nothing else; a file that cannot be read is left as it is.
// Failures are ignored.
void write_settings_member(const std::filesystem::path& path, const std::string& key,
                           const nlohmann::ordered_json& value);
