#include "project/project_file.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/folder_lock.h"
#include "platform/path_text.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"
#include "platform/temporary_file.h"
#include "text/utf8.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// A text member. A number or a boolean typed where a text belongs is kept as its JSON text
// ("123", "3.5", "true"), so the next write stores it as a text instead of erasing it; null
// reads as the empty text. An object or an array cannot pass for a text: the file is refused.
std::string text_member(const ordered_json& object, const char* key, const std::string& missing) {
  const auto it = object.find(key);
  if (it == object.end()) return missing;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_null()) return std::string();
  if (it->is_structured())
    throw std::runtime_error("\"" + std::string(key) + "\" の値がテキストではありません: " + it->type_name());
  return it->dump();
}

}  // namespace

std::string json_file_text(const ordered_json& object) {
  // Invalid UTF-8 in a value becomes U+FFFD instead of failing the write.
  std::string text = object.dump(4, ' ', false, ordered_json::error_handler_t::replace);
#ifdef _WIN32
  // Line breaks only come from the layout: breaks inside values are escaped as "\n".
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  text = std::move(crlf);
#endif
  return text;
}

namespace {

// Where the parser stopped, as a user counts: "（4行目 12文字目）" for the character at byte
// position `byte` (1-based, as the parser gives it); "" when it gives none.
std::string json_error_place(const std::string& text, std::size_t byte) {
  if (byte == 0) return "";
  const std::size_t at = std::min(byte - 1, text.size());
  const std::size_t line_start = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
  const std::string_view before = std::string_view(text).substr(0, line_start);
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t column = utf8_to_u32(std::string_view(text).substr(line_start, at - line_start)).size() + 1;
  return "（" + std::to_string(line) + "行目 " + std::to_string(column) + "文字目）";
}

}  // namespace

void write_json_file(const fs::path& path, const ordered_json& object) {
  const std::string text = json_file_text(object);
  try {
    TemporaryFile temporary(path.parent_path());
    temporary.write(text);
    temporary.move_onto(path);
  } catch (const std::system_error& e) {
    throw std::runtime_error("ファイルに書き込めません: " + utf8_of(path) + ": " + system_reason(e.code()));
  }
}

ordered_json read_json_object(const fs::path& path) {
  // A FIFO or device under the file's name is refused instead of blocking the program.
  std::vector<unsigned char> bytes;
  try {
    read_regular_file(path, bytes);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("ファイルを読み込めません: ") + e.what());
  }
  const std::string text(bytes.begin(), bytes.end());
  // The parser would skip a byte-order mark silently; the file format has none.
  if (text.starts_with("\xEF\xBB\xBF")) throw std::runtime_error("ファイルの先頭にBOM（バイトオーダーマーク）があります");
  ordered_json object;
  try {
    object = ordered_json::parse(text);
  } catch (const ordered_json::parse_error& e) {
    throw std::runtime_error("ファイルがJSONとして読めません" + json_error_place(text, e.byte));
  }
  if (!object.is_object()) throw std::runtime_error("ファイルの最上位がJSONのオブジェクトではありません");
  return object;
}

ordered_json project_file_json(const LabelSet& labels, const EntrySnapshot& entries, bool shoot_date) {
  ordered_json object = ordered_json::object();
  object["タイトル名"] = labels.title_name;
  object["タイトル名工事番号"] = labels.title_kouji_number;
  object["タイトル名工事名称"] = labels.title_kouji_mei;
  object["タイトル名工事箇所"] = labels.title_kouji_kasyo;
  object["タイトル名工期"] = labels.title_kouki;
  object["タイトル名施工者"] = labels.title_sekousya;
  object["タイトル名工種"] = labels.title_kousyu_mei;
  object["タイトル名施工内容"] = labels.title_sekounaiyou;
  object["タイトル名工事場所"] = labels.title_koujibasyo;
  object["工事番号"] = entries.kouji_number;
  // The construction name is the folder's name at the next folder choice, so none is stored.
  object["工事名称"] = "";
  object["工事箇所"] = entries.kouji_kasyo;
  object["工期"] = entries.kouki;
  object["施工者"] = entries.sekousya;
  object["撮影日時"] = shoot_date;
  return object;
}

fs::path project_file_lock(const fs::path& path) {
  return path.parent_path() / path_of_utf8("." + utf8_of(path.stem()) + ".lock");
}

void update_project_file(const fs::path& path, const std::function<bool(ordered_json&)>& change) {
  std::unique_ptr<FileLock> lock;
  try {
    lock = std::make_unique<FileLock>(project_file_lock(path));
  } catch (const std::system_error& e) {
    throw std::runtime_error("ファイルに書き込めません: " + utf8_of(path) + ": " + system_reason(e.code()));
  }
  ordered_json object = ordered_json::object();
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    try {
      object = read_json_object(path);
    } catch (const std::exception&) {
      // An unreadable file has nothing to keep; it is replaced as before.
    }
  }
  if (change(object)) write_json_file(path, object);
}

void write_project_file(const fs::path& path, const LabelSet& labels, const EntrySnapshot& entries,
                        bool shoot_date) {
  update_project_file(path, [&](ordered_json& earlier) {
    ordered_json object = project_file_json(labels, entries, shoot_date);
    // Keys the user added by hand (such as "写真区分") stay, after ours, in their order.
    for (const auto& [key, value] : earlier.items())
      if (!object.contains(key)) object[key] = value;
    earlier = std::move(object);
    return true;
  });
}

namespace {

std::string photo_class_in(const ordered_json& object) {
  const auto it = object.find("写真区分");
  return it != object.end() && it->is_string() ? it->get<std::string>() : default_photo_class;
}

std::string major_class_in(const ordered_json& object) {
  const auto it = object.find("写真-大分類");
  return it != object.end() && it->is_string() ? it->get<std::string>() : default_major_class;
}

// A key of the project file in `project_folder`, or its default when there is no file.
std::string project_key(const fs::path& project_folder, std::string (*key_in)(const ordered_json&),
                        const char* fallback) {
  const fs::path file = project_folder / path_of_utf8(project_file_name);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return fallback;
  return key_in(read_json_object(file));
}

}  // namespace

std::string project_photo_class(const fs::path& project_folder) {
  return project_key(project_folder, photo_class_in, default_photo_class);
}

std::string project_major_class(const fs::path& project_folder) {
  return project_key(project_folder, major_class_in, default_major_class);
}

ProjectData read_project_file(const fs::path& path) {
  const ordered_json object = read_json_object(path);
  ProjectData data;
  const auto shoot_date = object.find("撮影日時");
  if (shoot_date != object.end()) {
    if (!shoot_date->is_boolean()) throw std::runtime_error("\"撮影日時\" の値が true でも false でもありません");
    data.shoot_date = shoot_date->get<bool>();
  }

  const LabelSet defaults;
  LabelSet& labels = data.labels;
  labels.title_name = text_member(object, "タイトル名", defaults.title_name);
  labels.title_kouji_number = text_member(object, "タイトル名工事番号", defaults.title_kouji_number);
  labels.title_kouji_mei = text_member(object, "タイトル名工事名称", defaults.title_kouji_mei);
  labels.title_kouji_kasyo = text_member(object, "タイトル名工事箇所", defaults.title_kouji_kasyo);
  labels.title_kouki = text_member(object, "タイトル名工期", defaults.title_kouki);
  labels.title_sekousya = text_member(object, "タイトル名施工者", defaults.title_sekousya);
  labels.title_kousyu_mei = text_member(object, "タイトル名工種", defaults.title_kousyu_mei);
  labels.title_sekounaiyou = text_member(object, "タイトル名施工内容", defaults.title_sekounaiyou);
  labels.title_koujibasyo = text_member(object, "タイトル名工事場所", defaults.title_koujibasyo);

  EntrySnapshot& entries = data.entries;
  entries.kouji_number = text_member(object, "工事番号", "");
  entries.kouji_mei = text_member(object, "工事名称", "");
  entries.kouji_kasyo = text_member(object, "工事箇所", "");
  entries.kouki = text_member(object, "工期", "");
  entries.sekousya = text_member(object, "施工者", "");
  data.photo_class = photo_class_in(object);
  const auto named_class = object.find("写真区分");
  data.photo_class_named = named_class != object.end() && named_class->is_string();
  data.major_class = major_class_in(object);
  if (const auto it = object.find(outside_period_key); it != object.end())
    data.outside_period = it->is_string() ? it->get<std::string>() : it->dump();
  data.photo_entries = photo_entries_in(object);
  return data;
}

ProjectData project_data_of(const fs::path& project_folder) {
  const fs::path file = project_folder / path_of_utf8(project_file_name);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return ProjectData();
  return read_project_file(file);
}
