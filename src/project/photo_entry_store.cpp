/*
 * Writes one PhotoEntry into the JSON object in place: finds the photo's member or creates it,
 * sets or erases each known key, then prunes what became empty. Fields at their default are stored
 * as absent keys, which photo_entries_in() reads back as the same defaults.
 */
#include "project/photo_entry_store.h"

#include <stdexcept>

#include "text/unicode.h"

using nlohmann::ordered_json;

namespace {

// An explicit false is written; only an unset flag removes the key.
void put_flag(ordered_json& member, const char* key, std::optional<bool> flag) {
  if (flag)
    member[key] = *flag;
  else
    member.erase(key);
}

void put_text(ordered_json& member, const char* key, const std::string& text) {
  if (!text.empty())
    member[key] = text;
  else
    member.erase(key);
}

}  // namespace

bool store_photo_entry(ordered_json& project_object, const std::string& relative_path, const PhotoEntry& entry) {
  const ordered_json before = project_object;
  const std::string path = nfc(relative_path);
  ordered_json* all = nullptr;
  if (auto it = project_object.find(photo_entries_key); it != project_object.end() && !it->is_null()) {
    // What the user wrote by hand in another form is not ours to overwrite.
    if (!it->is_object())
      throw std::runtime_error("「" + std::string(photo_entries_key) + "」の値がオブジェクトではありません。");
    all = &*it;
  }

  // An existing member keeps its spelling. Of several spellings of one path the last is taken, the
  // same one photo_entries_in() keeps.
  std::string key = path;
  if (all)
    for (const auto& [name, value] : all->items())
      if (nfc(name) == path) key = name;

  if (!all && entry == PhotoEntry{}) return false;
  if (!all) {
    project_object[photo_entries_key] = ordered_json::object();
    all = &project_object[photo_entries_key];
  }
  // Returns before operator[] below would create a member just to clear it.
  if (!all->contains(key) && entry == PhotoEntry{}) return false;
  ordered_json& member = (*all)[key];
  if (member.is_null()) member = ordered_json::object();
  // Only a member that was there before can fail this test, so nothing has been changed when it
  // throws.
  if (!member.is_object())
    throw std::runtime_error("「" + std::string(photo_entries_key) + "」の「" + key + "」の値がオブジェクトではありません。");
  // Not excluded is stored as no key at all, so a false written by hand is removed.
  put_flag(member, "除外", entry.excluded ? std::optional<bool>(true) : std::nullopt);
  put_flag(member, "代表写真", entry.representative);
  put_flag(member, "提出頻度写真", entry.submission_frequency);
  put_text(member, "写真-大分類", entry.major_class);
  put_text(member, "写真区分", entry.photo_class);
  put_text(member, "工種", entry.work_type);
  put_text(member, "写真タイトル", entry.title);
  put_text(member, "撮影箇所", entry.place);
  put_text(member, "請負者説明文", entry.contractor_note);
  put_text(member, "施工管理値", entry.management_value);
  put_text(member, "台帳記事", entry.ledger_note);
  if (entry.ledger_turn != 0)
    member["台帳の回転"] = entry.ledger_turn;
  else
    member.erase("台帳の回転");
  // Keys added by hand keep the member alive. `member` refers to nothing valid once it is erased.
  if (member.empty()) all->erase(key);
  if (all->empty()) project_object.erase(photo_entries_key);
  // Comparing with the copy taken at the start makes storing identical values count as no change.
  return project_object != before;
}
