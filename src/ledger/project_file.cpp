// Stand-in so the window builds and runs before the project-file module lands; the module's
// own implementation replaces this file.
#include "ledger/project_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
std::string utf8_text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}
}  // namespace
using nlohmann::ordered_json;

std::string json_file_text(const ordered_json& object) { return object.dump(4); }

void write_json_file(const fs::path& path, const ordered_json& object) {
  fs::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << json_file_text(object);
    out.close();
    if (!out) throw std::runtime_error("cannot write " + utf8_text(temporary));
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    throw std::runtime_error("cannot replace " + utf8_text(path));
  }
}

ordered_json read_json_object(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the file");
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) throw std::runtime_error("the file begins with a BOM");
  ordered_json parsed;
  try {
    parsed = ordered_json::parse(text);
  } catch (const ordered_json::exception& e) {
    throw std::runtime_error(e.what());
  }
  if (!parsed.is_object()) throw std::runtime_error("the top level is not a JSON object");
  return parsed;
}

ordered_json project_file_json(const LabelSet& l, const EntrySnapshot& e, bool shoot_date) {
  ordered_json j = ordered_json::object();
  j["タイトル名"] = l.title_name;
  j["タイトル名工事番号"] = l.title_kouji_number;
  j["タイトル名工事名称"] = l.title_kouji_mei;
  j["タイトル名工事箇所"] = l.title_kouji_kasyo;
  j["タイトル名工期"] = l.title_kouki;
  j["タイトル名施工者"] = l.title_sekousya;
  j["タイトル名工種"] = l.title_kousyu_mei;
  j["タイトル名施工内容"] = l.title_sekounaiyou;
  j["タイトル名工事場所"] = l.title_koujibasyo;
  j["工事番号"] = e.kouji_number;
  j["工事名称"] = "";
  j["工事箇所"] = e.kouji_kasyo;
  j["工期"] = e.kouki;
  j["施工者"] = e.sekousya;
  j["撮影日時"] = shoot_date;
  return j;
}

void write_project_file(const fs::path& path, const LabelSet& labels, const EntrySnapshot& entries,
                        bool shoot_date) {
  write_json_file(path, project_file_json(labels, entries, shoot_date));
}

namespace {
void take(const ordered_json& j, const char* key, std::string& target) {
  auto it = j.find(key);
  if (it != j.end() && it->is_string()) target = it->get<std::string>();
}
}  // namespace

ProjectData read_project_file(const fs::path& path) {
  const ordered_json j = read_json_object(path);
  ProjectData d;
  take(j, "タイトル名", d.labels.title_name);
  take(j, "タイトル名工事番号", d.labels.title_kouji_number);
  take(j, "タイトル名工事名称", d.labels.title_kouji_mei);
  take(j, "タイトル名工事箇所", d.labels.title_kouji_kasyo);
  take(j, "タイトル名工期", d.labels.title_kouki);
  take(j, "タイトル名施工者", d.labels.title_sekousya);
  take(j, "タイトル名工種", d.labels.title_kousyu_mei);
  take(j, "タイトル名施工内容", d.labels.title_sekounaiyou);
  take(j, "タイトル名工事場所", d.labels.title_koujibasyo);
  take(j, "工事番号", d.entries.kouji_number);
  take(j, "工事名称", d.entries.kouji_mei);
  take(j, "工事箇所", d.entries.kouji_kasyo);
  take(j, "工期", d.entries.kouki);
  take(j, "施工者", d.entries.sekousya);
  if (auto it = j.find("撮影日時"); it != j.end()) {
    if (!it->is_boolean()) throw std::runtime_error("\"撮影日時\" is not true or false");
    d.shoot_date = it->get<bool>();
  }
  return d;
}

ordered_json default_app_state() {
  ordered_json j = ordered_json::object();
  j["current_init_dir"] = "";
  j["sekousya_entry"] = "";
  j["shoot_date_check"] = "";
  return j;
}

std::optional<ordered_json> read_settings_file(const fs::path& path) {
  try {
    return read_json_object(path);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void write_settings_file(const fs::path& path, const ordered_json& app_state) {
  try {
    write_json_file(path, app_state);
  } catch (const std::exception&) {
  }
}
