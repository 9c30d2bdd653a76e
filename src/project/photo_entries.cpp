/*
 * Turns the "写真情報" part of a project file's JSON into PhotoEntry values keyed by normalized path,
 * and answers lookups by path. Each reader checks one key: a value of the wrong type becomes a
 * Problem and leaves the field at its default, so one bad value does not cost the rest of the
 * entry. find() normalizes the path it is given just as photo_entries_in() normalizes the keys;
 * the two must stay alike or lookups miss.
 */
#include "project/photo_entries.h"

#include <cstdint>

#include "text/unicode.h"

using nlohmann::ordered_json;

namespace {

// Quotes the path as the file spells it, while Problem::path beside it holds the normalized form.
std::string where(const std::string& path, const char* key) {
  return "「" + std::string(photo_entries_key) + "」の「" + path + "」の「" + key + "」";
}

// An absent or null key leaves `flag` as it was, so "not set" stays distinct from a written false.
void read_flag(const ordered_json& entry, const std::string& path, const char* key, std::optional<bool>& flag,
               std::vector<PhotoEntries::Problem>& problems) {
  const auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return;
  if (it->is_boolean())
    flag = it->get<bool>();
  else
    problems.push_back({nfc(path), where(path, key) + "の値が true でも false でもありません。"});
}

void read_text(const ordered_json& entry, const std::string& path, const char* key, std::string& text,
               std::vector<PhotoEntries::Problem>& problems) {
  const auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return;
  if (it->is_string())
    text = nfc(it->get<std::string>());
  else
    problems.push_back({nfc(path), where(path, key) + "の値がテキストではありません。"});
}

// A turn by hand: a quarter's multiple; anything else is told and taken as none.
void read_turn(const ordered_json& entry, const std::string& path, const char* key, int& degrees,
               std::vector<PhotoEntries::Problem>& problems) {
  const auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return;
  // 90.0 is a floating-point number to the parser and is reported like any other wrong value. The
  // comparison is done in 64 bits before narrowing, so 4294967386 (2^32 + 90) cannot pass for 90.
  if (it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    if (value == 0 || value == 90 || value == 180 || value == 270) {
      degrees = static_cast<int>(value);
      return;
    }
  }
  problems.push_back({nfc(path), where(path, key) + "の値が 0、90、180、270 のどれでもありません。"});
}

}  // namespace

std::string entry_key(const std::vector<std::string>& components) {
  std::string key;
  // No separator goes before the first name: {"a", "b.jpg"} gives "a/b.jpg".
  for (const std::string& component : components) key += (key.empty() ? "" : "/") + component;
  return key;
}

// The result points into `by_path`, so it must not be kept past a change to the map or the end of
// this object.
const PhotoEntry* PhotoEntries::find(const std::string& relative_path) const {
  if (by_path.empty()) return nullptr;  // most projects: no normalising for every photo
  const auto it = by_path.find(nfc(relative_path));
  return it == by_path.end() ? nullptr : &it->second;
}

bool PhotoEntries::excludes(const std::string& relative_path) const {
  const PhotoEntry* entry = find(relative_path);
  return entry != nullptr && entry->excluded;
}

PhotoEntries photo_entries_in(const ordered_json& project_object) {
  PhotoEntries entries;
  const auto all = project_object.find(photo_entries_key);
  if (all == project_object.end() || all->is_null()) return entries;
  if (!all->is_object()) {
    entries.problems.push_back({"", "「" + std::string(photo_entries_key) + "」の値がオブジェクトではありません。"});
    return entries;
  }
  for (const auto& [path, value] : all->items()) {
    if (!value.is_object()) {
      entries.problems.push_back({nfc(path), "「" + std::string(photo_entries_key) + "」の「" + path +
                                                 "」の値がオブジェクトではありません。"});
      continue;
    }
    PhotoEntry entry;
    read_flag(value, path, "代表写真", entry.representative, entries.problems);
    read_flag(value, path, "提出頻度写真", entry.submission_frequency, entries.problems);
    // Read through an optional because the field is a plain bool: missing, null and mistyped
    // values end up as not excluded.
    std::optional<bool> excluded;
    read_flag(value, path, "除外", excluded, entries.problems);
    entry.excluded = excluded.value_or(false);
    read_text(value, path, "写真-大分類", entry.major_class, entries.problems);
    read_text(value, path, "写真区分", entry.photo_class, entries.problems);
    read_text(value, path, "工種", entry.work_type, entries.problems);
    read_text(value, path, "写真タイトル", entry.title, entries.problems);
    read_text(value, path, "撮影箇所", entry.place, entries.problems);
    read_text(value, path, "請負者説明文", entry.contractor_note, entries.problems);
    read_text(value, path, "施工管理値", entry.management_value, entries.problems);
    read_text(value, path, "台帳記事", entry.ledger_note, entries.problems);
    read_turn(value, path, "台帳の回転", entry.ledger_turn, entries.problems);
    // Two spellings of one path share a key here; the later one replaces the earlier whole,
    // without merging fields.
    entries.by_path[nfc(path)] = entry;
  }
  return entries;
}
