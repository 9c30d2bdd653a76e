#include "project/project_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/folder_lock.h"
#include "platform/kill_point.h"
#include "platform/path_text.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"
#include "platform/temporary_file.h"
#include "text/unicode.h"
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

std::size_t line_of(std::string_view text, std::size_t byte) {
  const std::string_view before = text.substr(0, byte);
  return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

// Whether the number literal `token` holds more than the parser keeps: an integer past 64 bits
// (the parser would round it into a double) or any number past a double's range.
bool number_unheld(std::string_view token) {
  const char* first = token.data();
  const char* last = token.data() + token.size();
  if (token.find_first_of(".eE") == std::string_view::npos) {
    std::from_chars_result r;
    if (token.starts_with('-')) {
      std::int64_t value = 0;
      r = std::from_chars(first, last, value);
    } else {
      std::uint64_t value = 0;
      r = std::from_chars(first, last, value);
    }
    return r.ec == std::errc::result_out_of_range;
  }
  double value = 0;
  if (std::from_chars(first, last, value).ec != std::errc::result_out_of_range) return false;
  // Out of range is also a number too small for a double, which reads as 0 and is kept: only
  // one whose first significant digit stands left of the point (exponent included) is too large.
  const std::size_t mantissa_end = std::min(token.find_first_of("eE"), token.size());
  const std::string_view mantissa = token.substr(0, mantissa_end);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t significant = mantissa.find_first_of("123456789");
  if (significant == std::string_view::npos) return false;
  long long magnitude = significant < point ? static_cast<long long>(point - significant)
                                            : -static_cast<long long>(significant - point - 1);
  if (mantissa_end < token.size()) {
    std::string_view exponent = token.substr(mantissa_end + 1);
    const bool negative = exponent.starts_with('-');
    if (exponent.starts_with('-') || exponent.starts_with('+')) exponent.remove_prefix(1);
    long long e = 0;
    for (char c : exponent) e = std::min(e * 10 + (c - '0'), 1000000LL);  // far past any double
    magnitude += negative ? -e : e;
  }
  return magnitude > 0;
}

// The byte offset of the first number in the JSON `text` that number_unheld refuses; npos
// when there is none. Strings are passed over, so only literals are looked at.
std::size_t first_unheld_number(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t end = std::min(text.find_first_not_of("+-.0123456789eE", i), text.size());
      if (number_unheld(text.substr(i, end - i))) return i;
      i = end;
    } else {
      ++i;
    }
  }
  return std::string_view::npos;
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

namespace {

// The file's bytes, as read_json_object takes them.
std::string json_file_bytes(const fs::path& path) {
  // A FIFO or device under the file's name is refused instead of blocking the program.
  std::optional<RegularFile> file;
  try {
    file.emplace(path);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("ファイルを読み込めません: ") + e.what());
  }
  if (file->size() > json_file_max_bytes) throw std::runtime_error("ファイルが大きすぎます（16 MiB まで）");
  std::string text(static_cast<std::size_t>(file->size()), '\0');
  try {
    // A file that shrank meanwhile gives what it still holds.
    text.resize(file->read_at(0, text.data(), text.size()));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("ファイルを読み込めません: ") + e.what());
  }
  return text;
}

}  // namespace

ordered_json read_json_object(const fs::path& path) {
  const std::string text = json_file_bytes(path);
  if (const std::size_t bad = first_invalid_utf8(text); bad != std::string::npos)
    throw std::runtime_error("UTF-8 ではない文字があります（" + std::to_string(line_of(text, bad)) + "行目）");
  // The parser would skip a byte-order mark silently; the file format has none.
  if (text.starts_with("\xEF\xBB\xBF")) throw std::runtime_error("ファイルの先頭にBOM（バイトオーダーマーク）があります");
  ordered_json object;
  bool out_of_range = false;
  try {
    // Stopped at the first container past the limit, so a deep file costs no more than that.
    object = ordered_json::parse(text, [](int depth, ordered_json::parse_event_t event, ordered_json&) {
      if ((event == ordered_json::parse_event_t::object_start || event == ordered_json::parse_event_t::array_start) &&
          depth >= json_max_depth)
        throw std::runtime_error("入れ子が深すぎます（64段まで）");
      return true;
    });
  } catch (const ordered_json::parse_error& e) {
    throw std::runtime_error("ファイルがJSONとして読めません" + json_error_place(text, e.byte));
  } catch (const ordered_json::out_of_range&) {
    out_of_range = true;  // a number past what a double holds; the scan below finds where
  }
  // The parser rounds an integer past 64 bits into a double; the file would come back changed.
  if (const std::size_t at = first_unheld_number(text); at != std::string::npos || out_of_range)
    throw std::runtime_error("数値が大きすぎます" + (at != std::string::npos ? json_error_place(text, at + 1) : ""));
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

namespace {

// A hidden file of the project file's own beside it: ".工事写真台帳情報{suffix}".
fs::path beside_project_file(const fs::path& path, const char* suffix) {
  return path.parent_path() / path_of_utf8("." + utf8_of(path.stem()) + suffix);
}

}  // namespace

fs::path project_file_lock(const fs::path& path) {
  return beside_project_file(path, ".lock");
}

std::string unreadable_project_file_text(const fs::path& path, const std::string& reason) {
  return utf8_of(path.filename()) + " を読めないため、書き込みませんでした: " + reason;
}

namespace {

// The project file's lock, waited for as `wait` says.
FileLock project_file_lock_taken(const fs::path& lock_file, const ProjectFileWait& wait) {
  using clock = std::chrono::steady_clock;
  const clock::time_point start = clock::now();
  // Short pauses first: a writer holds the lock only for a read and a write.
  std::chrono::milliseconds pause{1};
  bool told = false;
  for (;;) {
    if (std::optional<FileLock> lock = FileLock::try_lock(lock_file)) return std::move(*lock);
    if (wait.stop && wait.stop()) throw ProjectFileWaitStopped();
    const clock::duration waited = clock::now() - start;
    if (waited >= wait.give_up_after) throw ProjectFileRefused(project_file_gave_up_text);
    if (!told && waited >= wait.tell_after) {
      told = true;
      if (wait.waiting) wait.waiting(project_file_waiting_text);
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

}  // namespace

namespace {

constexpr const char* journal_key = "名前の変更";

bool present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path renaming_lock(const fs::path& path) {
  return beside_project_file(path, ".renaming");
}

// A path below the project folder as entries name it ("/" separators), as a path.
fs::path photo_at(const fs::path& project_folder, const std::string& entry_path) {
  fs::path photo = project_folder;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = entry_path.find('/', start);
    photo /= path_of_utf8(entry_path.substr(start, slash - start));
    if (slash == std::string::npos) return photo;
    start = slash + 1;
  }
}

std::vector<RenamedPhoto> journal_renames(const fs::path& journal) {
  ordered_json object;
  try {
    object = read_json_object(journal);
  } catch (const std::exception& e) {
    // Its entries could not follow their photos: the journal waits for a person.
    throw ProjectFileRefused(unreadable_project_file_text(journal, e.what()));
  }
  std::vector<RenamedPhoto> renames;
  const auto list = object.find(journal_key);
  if (list != object.end() && list->is_array())
    for (const ordered_json& pair : *list)
      if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
        renames.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
  return renames;
}

// The project file's object under its lock; an empty object when there is none.
ordered_json project_object_locked(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec) && !ec) return ordered_json::object();
  try {
    return read_json_object(path);
  } catch (const std::exception& e) {
    // What cannot be read has nothing we could keep: writing would lose it all.
    throw ProjectFileRefused(unreadable_project_file_text(path, e.what()));
  }
}

// Writes `bytes` onto `path` through a temporary file; throws std::runtime_error with the reason.
void replace_with(const fs::path& path, const std::string& bytes) {
  // Tests run as root, where no folder refuses a file: this stands in for one that does.
  if (std::getenv("PHOTO_LEDGER_TEST_PROJECT_FILE_UNWRITABLE") != nullptr) throw std::runtime_error(system_reason(EACCES));
  try {
    TemporaryFile temporary(path.parent_path());
    temporary.write(bytes);
    temporary.move_onto(path);
  } catch (const std::system_error& e) {
    throw std::runtime_error(system_reason(e.code()));
  }
}

}  // namespace

bool move_renamed_entries(const fs::path& project_folder, const std::vector<RenamedPhoto>& renamed,
                          ordered_json& object, bool only_where_renamed) {
  const auto all = object.find(photo_entries_key);
  if (all == object.end() || !all->is_object()) return false;
  std::set<std::string> keys;
  for (const auto& [key, value] : all->items()) keys.insert(nfc(key));
  std::map<std::string, std::string> new_key;
  for (const RenamedPhoto& photo : renamed) {
    if (keys.count(nfc(photo.to)) != 0) continue;  // the new name's own entry stays its own
    if (only_where_renamed &&
        (!present(photo_at(project_folder, photo.to)) || present(photo_at(project_folder, photo.from))))
      continue;
    new_key[nfc(photo.from)] = photo.to;
  }
  if (new_key.empty()) return false;
  ordered_json carried = ordered_json::object();
  std::set<std::string> taken;
  bool changed = false;
  for (const auto& [key, value] : all->items()) {
    const auto it = new_key.find(nfc(key));
    // Two keys of one photo in two forms: the second keeps its key rather than overwrite.
    const bool moves = it != new_key.end() && taken.insert(nfc(it->second)).second;
    changed = changed || moves;
    carried[moves ? it->second : key] = value;
  }
  if (changed) *all = std::move(carried);
  return changed;
}

fs::path rename_journal(const fs::path& path) {
  return beside_project_file(path, ".rename");
}

FileLock take_renaming_lock(const fs::path& path, const ProjectFileWait& wait) {
  return project_file_lock_taken(renaming_lock(path), wait);
}

void begin_rename_journal(const fs::path& path, const std::vector<RenamedPhoto>& planned, const ProjectFileWait& wait) {
  const FileLock lock = project_file_lock_taken(project_file_lock(path), wait);
  ordered_json object = project_object_locked(path);
  const fs::path journal = rename_journal(path);
  // An earlier run's journal: the caller holds the renaming lock, so that run has ended.
  const bool moved = present(journal) && move_renamed_entries(path.parent_path(), journal_renames(journal), object, true);
  // The same bytes, unless an earlier journal moved entries: this write is the proof that the
  // entries' write after the renames can replace the file.
  std::error_code ec;
  if (moved || fs::exists(path, ec)) replace_with(path, moved ? json_file_text(object) : json_file_bytes(path));
  kill_point("rename-before-journal");
  ordered_json list = ordered_json::array();
  for (const RenamedPhoto& photo : planned) list.push_back(ordered_json::array({photo.from, photo.to}));
  ordered_json journal_object = ordered_json::object();
  journal_object[journal_key] = std::move(list);
  replace_with(journal, json_file_text(journal_object));
  kill_point("rename-after-journal");
}

void update_project_file(const fs::path& path, const std::function<bool(ordered_json&)>& change,
                         const ProjectFileWait& wait) {
  const FileLock lock = project_file_lock_taken(project_file_lock(path), wait);
  ordered_json object = project_object_locked(path);
  const fs::path journal = rename_journal(path);
  bool moved = false;
  bool finished = false;
  if (present(journal)) {
    // While the renaming still runs, its later photos are still to be renamed: their entries
    // move now as far as they can, and the journal stays for the rest.
    const std::optional<FileLock> renaming = FileLock::try_lock(renaming_lock(path));
    finished = renaming.has_value();
    moved = move_renamed_entries(path.parent_path(), journal_renames(journal), object, true);
  }
  if (change(object) || moved) write_json_file(path, object);
  if (!finished) return;
  kill_point("rename-before-journal-removal");
  std::error_code ec;
  fs::remove(journal, ec);  // one left behind moves nothing more the next time
}

void complete_rename_journal(const fs::path& path, const ProjectFileWait& wait) {
  if (present(rename_journal(path))) update_project_file(path, [](ordered_json&) { return false; }, wait);
}

void write_project_file(const fs::path& path, const LabelSet& labels, const EntrySnapshot& entries,
                        bool shoot_date, const std::optional<std::string>& layout_name,
                        const ProjectFileWait& wait) {
  update_project_file(
      path,
      [&](ordered_json& earlier) {
        ordered_json object = project_file_json(labels, entries, shoot_date);
        if (layout_name) object[layout_key] = *layout_name;
        // Keys the user added by hand (such as "写真区分") stay, after ours, in their order.
        for (const auto& [key, value] : earlier.items())
          if (!object.contains(key)) object[key] = value;
        earlier = std::move(object);
        return true;
      },
      wait);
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

}  // namespace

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
  const auto named_major = object.find("写真-大分類");
  data.major_class_named = named_major != object.end() && named_major->is_string();
  if (const auto it = object.find(outside_period_key); it != object.end())
    data.outside_period = it->is_string() ? it->get<std::string>() : it->dump();
  data.photo_entries = photo_entries_in(object);
  if (object.contains(layout_key)) data.layout_name = text_member(object, layout_key, "");
  return data;
}

ProjectData project_data_of(const fs::path& project_folder) {
  const fs::path file = project_folder / path_of_utf8(project_file_name);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return ProjectData();
  complete_rename_journal(file);
  return read_project_file(file);
}
