#pragma once
// The project file "工事写真台帳情報.txt" in the project folder, and the text form it shares
// with the window's settings file: a JSON object written as UTF-8 without BOM, four-space
// indent, non-ASCII as is, members in order, no line break after "}".
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "project/photo_entries.h"

#include "project/labels.h"

inline constexpr const char* project_file_name = "工事写真台帳情報.txt";
// The delivery's 写真区分 when the project file names none.
inline constexpr const char* default_photo_class = "施工状況写真";
// The delivery's 写真-大分類 when the project file names none.
inline constexpr const char* default_major_class = "工事";
// The key that says whether a shoot date outside 工期 blocks the delivery, and its two values.
inline constexpr const char* outside_period_key = "工期外の撮影日";
inline constexpr const char* outside_period_warning = "警告";
inline constexpr const char* outside_period_error = "エラー";

// The text form of both files.
std::string json_file_text(const nlohmann::ordered_json& object);
// Writes the text beside the target and renames it into place; throws std::runtime_error.
void write_json_file(const std::filesystem::path& path, const nlohmann::ordered_json& object);
// Reads and parses a JSON object; throws std::runtime_error with the reason (unreadable,
// BOM, not JSON, not an object).
nlohmann::ordered_json read_json_object(const std::filesystem::path& path);

struct ProjectData {
  LabelSet labels;
  EntrySnapshot entries;  // kouji_mei is always written as ""; kousyu_mei is not stored
  bool shoot_date = false;
  // "写真区分", a key users add by hand for the delivery: its text as written, the default when
  // it is missing or no text.
  std::string photo_class = default_photo_class;
  bool photo_class_named = false;  // whether the file holds a "写真区分" text
  // "写真-大分類", added by hand the same way.
  std::string major_class = default_major_class;
  // "工期外の撮影日", added by hand the same way: its text as written (another value as its JSON
  // text), "警告" when it is missing.
  std::string outside_period = outside_period_warning;
  // "写真情報", per-photo information for the delivery.
  PhotoEntries photo_entries;
};

// The fifteen members in their fixed order.
nlohmann::ordered_json project_file_json(const LabelSet& labels, const EntrySnapshot& entries,
                                         bool shoot_date);
// The one way the project file is written, for every writer (the ledger job, the renaming's
// carried entries, the photo view's edits): under a lock beside the file, it is read again (an
// empty object when there is none or it cannot be read), `change` changes only its own keys and
// says whether anything is to be written, and the file is replaced through a temporary file.
// So no writer undoes another's change. Throws std::runtime_error when it cannot be written.
void update_project_file(const std::filesystem::path& path,
                         const std::function<bool(nlohmann::ordered_json&)>& change);
// The lock file of the project file at `path`: ".工事写真台帳情報.lock" beside it.
std::filesystem::path project_file_lock(const std::filesystem::path& path);
// Writes the fifteen members; keys of the existing file that are not among them follow in
// their order with their values.
void write_project_file(const std::filesystem::path& path, const LabelSet& labels,
                        const EntrySnapshot& entries, bool shoot_date);
// Reads a project file; missing captions take their defaults, missing fields stay empty, a
// missing "撮影日時" gives false. Throws std::runtime_error naming the reason when the file
// cannot be read or parsed, is no object, or "撮影日時" is not true or false.
ProjectData read_project_file(const std::filesystem::path& path);

// The "写真区分" of the project file in `project_folder`, as ProjectData has it; the default
// when there is no project file. Throws std::runtime_error when the file cannot be read or
// parsed, or is no object.
std::string project_photo_class(const std::filesystem::path& project_folder);
// The "写真-大分類" the same way.
std::string project_major_class(const std::filesystem::path& project_folder);
// The whole project file in `project_folder` as read_project_file reads it; the defaults when
// there is none. Throws like read_project_file.
ProjectData project_data_of(const std::filesystem::path& project_folder);
