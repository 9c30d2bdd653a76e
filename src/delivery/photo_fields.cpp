/*
 * Turns a photo's folder names into record fields by position: the first name that is a 写真区分 is
 * taken out, the next three fill the levels and the rest become the title. Class names are matched
 * exactly against the fixed values and their short forms, by the same function for folders and for
 * other callers. Settling the 写真-大分類 is a step of its own, to be run after whatever may still
 * change it.
 */
#include "delivery/photo_fields.h"

#include <utility>

#include "delivery/delivery_text.h"
#include "tree/photo_tree.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace {

// Short forms first, each with the value it stands for.
const std::vector<std::pair<std::string, std::string>>& short_forms() {
  static const std::vector<std::pair<std::string, std::string>> forms{
      {"着手前", "着手前及び完成写真"}, {"完成", "着手前及び完成写真"},
      {"施工状況", "施工状況写真"},     {"安全管理", "安全管理写真"},
      {"使用材料", "使用材料写真"},     {"品質管理", "品質管理写真"},
      {"出来形管理", "出来形管理写真"}, {"災害", "災害写真"},
      {"事故", "事故写真"},             {"その他", "その他"},
  };
  return forms;
}

// Display names, composed and trimmed, without the empty ones.
std::vector<std::string> folder_names(const std::vector<std::string>& folders) {
  std::vector<std::string> names;
  for (const std::string& folder : folders) {
    // Composed before anything is matched, since the class names are compared byte for byte. A
    // name left empty is dropped, so it uses up no level.
    std::string name = trim_unicode(display_name(nfc(folder)));
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}


}  // namespace

const std::vector<std::string>& photo_class_values() {
  static const std::vector<std::string> values{
      "着手前及び完成写真", "施工状況写真", "安全管理写真", "使用材料写真", "品質管理写真",
      "出来形管理写真",     "災害写真",     "事故写真",     "その他",
  };
  return values;
}

const std::vector<std::string>& major_class_values() {
  static const std::vector<std::string> values{"工事", "測量", "調査", "地質", "広報", "設計", "その他"};
  return values;
}

bool is_major_class(std::string_view name) {
  for (const std::string& value : major_class_values())
    if (name == value) return true;
  return false;
}

DeliveryPhoto with_settled_major_class(DeliveryPhoto photo) {
  if (photo.major_class != construction_major_class) photo.photo_class.reset();
  return photo;
}

std::optional<std::string> photo_class_of(std::string_view name) {
  for (const std::string& value : photo_class_values())
    if (name == value) return value;
  // 完成 gives 着手前及び完成写真 here, while 完成写真 is in neither list and gives nothing.
  for (const auto& [form, value] : short_forms())
    if (name == form) return value;
  return std::nullopt;
}

std::optional<std::string> folder_photo_class(const std::vector<std::string>& folders) {
  // The first match in folder order wins, as in map_photo_fields, so both pick the same folder.
  for (const std::string& name : folder_names(folders))
    if (std::optional<std::string> photo_class = photo_class_of(name)) return photo_class;
  return std::nullopt;
}

DeliveryPhoto map_photo_fields(const std::vector<std::string>& folders, std::string_view file_name,
                               const DeliveryProjectData& project) {
  DeliveryPhoto photo;
  photo.major_class = project.major_class;
  std::vector<std::string> names = folder_names(folders);

  photo.photo_class = project.photo_class;
  // Only the first class name is taken out; a later one stays an ordinary name. 施工状況, 道路, 品質管理
  // give the class 施工状況写真, 工種 道路 and 種別 品質管理. The loop must end after the erase, which invalidates
  // the iterator.
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (std::optional<std::string> photo_class = photo_class_of(*it)) {
      photo.photo_class = std::move(photo_class);
      names.erase(it);
      break;
    }
  }

  std::optional<std::string>* levels[] = {&photo.work_type, &photo.kind, &photo.detail};
  std::size_t used = 0;
  for (; used < names.size() && used < std::size(levels); ++used) *levels[used] = names[used];

  if (used < names.size()) {
    for (std::size_t i = used; i < names.size(); ++i) {
      if (i > used) photo.title += "　";
      photo.title += names[i];
    }
  } else if (used > 0) {
    photo.title = names[used - 1];
  } else {
    // The class is set on every path above, so it can be read here. The title keeps this text even
    // if settling the 大分類 later drops the class.
    photo.title = *photo.photo_class;  // a title is required
  }

  if (!project.place.empty()) photo.place = nfc(project.place);
  // A name that does not fit is left out whole, not shortened.
  if (std::string name = nfc(file_name); fits_delivery_name(name)) photo.japanese_name = std::move(name);
  return photo;
}
