#pragma once
// Per-photo information the folders cannot carry, kept in the project file under "写真情報": an
// object whose member names are photo paths relative to the project folder ("/" separators),
// each an object with any of "代表写真", "提出頻度写真" (true/false), "写真-大分類", "写真区分",
// "工種", "写真タイトル", "撮影箇所", "請負者説明文" and "施工管理値" (texts; an empty text means
// not set), and for the ledger alone "台帳記事" (a text) and "台帳の回転" (0, 90, 180 or 270).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

inline constexpr const char* photo_entries_key = "写真情報";

struct PhotoEntry {
  std::optional<bool> representative;        // 代表写真
  std::optional<bool> submission_frequency;  // 提出頻度写真
  std::string title;                         // 写真タイトル
  std::string contractor_note;               // 請負者説明文
  std::string management_value;              // 施工管理値
  bool excluded = false;                     // 除外
  std::string major_class;                   // 写真-大分類
  std::string photo_class;                   // 写真区分, a short form as written
  std::string work_type;                     // 工種
  std::string place;                         // 撮影箇所
  std::string ledger_note;                   // 台帳記事: printed in the ledger's memo, never delivered
  int ledger_turn = 0;                       // 台帳の回転: degrees clockwise in the ledger and the view
  bool operator==(const PhotoEntry&) const = default;
};

struct PhotoEntries {
  // By the photo's path in Normalization Form C, so a name typed on one system finds the photo
  // that another system wrote decomposed.
  std::map<std::string, PhotoEntry> by_path;
  // What the entries hold that is not of the form above, as texts for the user, each with the
  // path of the entry it is in ("" for the whole "写真情報"); the entries that could be read are
  // kept.
  struct Problem {
    std::string path;  // as written, in Normalization Form C
    std::string text;
  };
  std::vector<Problem> problems;

  // The entry of the photo at `relative_path`, if any.
  const PhotoEntry* find(const std::string& relative_path) const;
  // Whether the photo at `relative_path` is marked 除外.
  bool excludes(const std::string& relative_path) const;
};

// How an entry names a photo: the names of its folders below the project folder and its own
// name, joined by "/" on every system.
std::string entry_key(const std::vector<std::string>& components);

// The entries of a project file's JSON object; none when it has no "写真情報".
PhotoEntries photo_entries_in(const nlohmann::ordered_json& project_object);
