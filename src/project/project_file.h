#pragma once
// The project file "工事写真台帳情報.txt" in the project folder, and the text form it shares
// with the window's settings file: a JSON object written as UTF-8 without BOM, four-space
// indent, non-ASCII as is, members in order, no line break after "}".
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/folder_lock.h"
#include "project/photo_entries.h"

#include "project/labels.h"

inline constexpr const char* project_file_name = "工事写真台帳情報.txt";
// The delivery's 写真区分 when the project file names none.
inline constexpr const char* default_photo_class = "施工状況写真";
// The delivery's 写真-大分類 when the project file names none.
inline constexpr const char* default_major_class = "工事";
// The key of the ledger's layout.
inline constexpr const char* layout_key = "台帳の体裁";
// The key that says whether a shoot date outside 工期 blocks the delivery, and its two values.
inline constexpr const char* outside_period_key = "工期外の撮影日";
inline constexpr const char* outside_period_warning = "警告";
inline constexpr const char* outside_period_error = "エラー";

// The text form of both files.
std::string json_file_text(const nlohmann::ordered_json& object);
// Writes the text beside the target and renames it into place; throws std::runtime_error.
void write_json_file(const std::filesystem::path& path, const nlohmann::ordered_json& object);
// What read_json_object takes: files up to 16 MiB, containers nested up to 64 levels (the
// top-level object is the first), numbers that a 64-bit integer or a double holds.
inline constexpr std::uint64_t json_file_max_bytes = 16u << 20;
inline constexpr int json_max_depth = 64;
// Reads and parses a JSON object; throws std::runtime_error with the reason (unreadable,
// larger than the limit, not UTF-8, BOM, not JSON, nested too deep, a number too large, not an
// object).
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
  bool major_class_named = false;  // whether the file holds a "写真-大分類" text
  // "工期外の撮影日", added by hand the same way: its text as written (another value as its JSON
  // text), "警告" when it is missing.
  std::string outside_period = outside_period_warning;
  // "写真情報", per-photo information for the delivery.
  PhotoEntries photo_entries;
  // "台帳の体裁", the ledger's layout by name, as written; none when the file names none.
  std::optional<std::string> layout_name;
};

// The fifteen members in their fixed order.
nlohmann::ordered_json project_file_json(const LabelSet& labels, const EntrySnapshot& entries,
                                         bool shoot_date);
inline constexpr const char* project_file_waiting_text = "工事写真台帳情報.txt を他の処理が使用中です。待っています…";
inline constexpr const char* project_file_gave_up_text = "工事写真台帳情報.txt を60秒待っても使えませんでした。";

// How a writer waits while another holds the project file's lock.
struct ProjectFileWait {
  // Told project_file_waiting_text once the wait has lasted `tell_after`.
  std::function<void(const std::string&)> waiting;
  // Asked while waiting; true ends the wait with ProjectFileWaitStopped.
  std::function<bool()> stop;
  std::chrono::milliseconds tell_after{1000};
  std::chrono::milliseconds give_up_after{60000};  // then ProjectFileRefused(project_file_gave_up_text)
};

// The project file was left as it was, for the reason the text gives in full: it exists and
// cannot be read ("工事写真台帳情報.txt を読めないため、書き込みませんでした: {reason}"), or its lock
// stayed taken.
class ProjectFileRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// "{file name} を読めないため、書き込みませんでした: {reason}", ProjectFileRefused's text for a project
// file at `path` that cannot be read.
std::string unreadable_project_file_text(const std::filesystem::path& path, const std::string& reason);
// The wait for the lock was ended by `stop`; nothing was written.
class ProjectFileWaitStopped : public std::runtime_error {
 public:
  ProjectFileWaitStopped() : std::runtime_error("stopped while waiting for the project file") {}
};

// The one way the project file is written, for every writer (the ledger job, the renaming's
// carried entries, the photo view's edits): under a lock beside the file, it is read again (an
// empty object when there is none), `change` changes only its own keys and says whether
// anything is to be written, and the file is replaced through a temporary file. So no writer
// undoes another's change, and a file that cannot be read is never replaced: that throws
// ProjectFileRefused. Throws std::runtime_error when it cannot be written.
void update_project_file(const std::filesystem::path& path,
                         const std::function<bool(nlohmann::ordered_json&)>& change,
                         const ProjectFileWait& wait = {});
// The lock file of the project file at `path`: ".工事写真台帳情報.lock" beside it.
std::filesystem::path project_file_lock(const std::filesystem::path& path);

// A photo renamed by the shoot-date renaming, by the paths its entry takes.
struct RenamedPhoto {
  std::string from;  // paths below the project folder, "/" separators
  std::string to;
};

// The renaming's journal ".工事写真台帳情報.rename" beside the project file at `path`: the renames
// a run plans, written before its first photo is renamed and removed once their entries have
// moved. update_project_file completes one it finds: the entry of every planned photo that
// carries its new name (and no longer its old one) moves there, unless the new name has an entry
// of its own; the journal is removed once no renaming runs any more. So a killed run leaves no
// entry behind once the next writer has run.
std::filesystem::path rename_journal(const std::filesystem::path& path);
// Held by a renaming from before its journal is written until its photos have been renamed, so
// that other writers leave its journal in place: ".工事写真台帳情報.renaming" beside the file.
// Waited for as `wait` says (another renaming may hold it).
FileLock take_renaming_lock(const std::filesystem::path& path, const ProjectFileWait& wait = {});
// Under the project file's lock, with the renaming lock held: completes an earlier journal,
// proves the file can be replaced by writing it again with the same bytes through a temporary
// file, and writes the journal of `planned` through a temporary file. Throws ProjectFileRefused
// (unreadable, lock not taken), ProjectFileWaitStopped, or std::runtime_error with the reason;
// then no journal was written.
void begin_rename_journal(const std::filesystem::path& path, const std::vector<RenamedPhoto>& planned,
                          const ProjectFileWait& wait = {});
// Completes a journal beside the project file at `path`, if there is one, for a reader that is
// about to take the entries. Throws like update_project_file.
void complete_rename_journal(const std::filesystem::path& path, const ProjectFileWait& wait = {});
// Moves the entries of `renamed` in `object` to their new names (names compared in
// Normalization Form C), keeping their place; with `only_where_renamed`, only of the photos in
// `project_folder` that carry their new name and no longer the old one. An entry already at a new
// name keeps it. Whether anything moved.
bool move_renamed_entries(const std::filesystem::path& project_folder, const std::vector<RenamedPhoto>& renamed,
                          nlohmann::ordered_json& object, bool only_where_renamed);
// Writes the fifteen members, then "台帳の体裁" when a layout is named; keys of the existing
// file that are not among them follow in their order with their values (an earlier "台帳の体裁"
// among them when none is named).
void write_project_file(const std::filesystem::path& path, const LabelSet& labels,
                        const EntrySnapshot& entries, bool shoot_date,
                        const std::optional<std::string>& layout_name = std::nullopt,
                        const ProjectFileWait& wait = {});
// Reads a project file; missing captions take their defaults, missing fields stay empty, a
// missing "撮影日時" gives false. Throws std::runtime_error naming the reason when the file
// cannot be read or parsed, is no object, or "撮影日時" is not true or false.
ProjectData read_project_file(const std::filesystem::path& path);

// The whole project file in `project_folder` as read_project_file reads it, after completing a
// renaming's journal beside it; the defaults when there is none. Throws like read_project_file,
// or like update_project_file while completing.
ProjectData project_data_of(const std::filesystem::path& project_folder);
