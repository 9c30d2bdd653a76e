#pragma once
// How a photo's place in the photo tree fills its 撮影工種区分: the display names of its folders
// give 写真区分, 工種, 種別, 細別 and 写真タイトル, so codes in control parts never reach the XML.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/delivery_photo.h"
#include "project/project_file.h"

// The nine values of 写真区分, in the standard's order.
const std::vector<std::string>& photo_class_values();
// The 写真区分 a name stands for: one of the nine values or its short form (着手前, 完成,
// 施工状況, 安全管理, 使用材料, 品質管理, 出来形管理, 災害, 事故, その他); nothing otherwise.
std::optional<std::string> photo_class_of(std::string_view name);

// The seven values of 写真-大分類. Only 工事 photos carry a 写真区分.
const std::vector<std::string>& major_class_values();
bool is_major_class(std::string_view name);
inline constexpr const char* construction_major_class = "工事";

// What the project gives every photo.
struct DeliveryProjectData {
  std::string place;                          // 工事箇所; 撮影箇所 when not empty
  std::string photo_class = default_photo_class;  // the project file's "写真区分"
  std::string major_class = default_major_class;  // the project file's "写真-大分類"
  bool photo_class_named = false;                 // whether the project file names its 写真区分
  bool major_class_named = false;                 // and its 写真-大分類 (a source's name, no more)
};

// The 写真区分 the first of the folders' display names that is one gives; nothing when none is.
std::optional<std::string> folder_photo_class(const std::vector<std::string>& folders);

// The fields a photo takes from its folders. `folders` are the names of the folders below the
// project folder that hold the photo, the work-type folder first; `file_name` is the photo's
// own name. Every text is taken in Normalization Form C, as macOS's decomposed names are
// not. Serial, file name and shoot date are left for the caller.
DeliveryPhoto map_photo_fields(const std::vector<std::string>& folders, std::string_view file_name,
                               const DeliveryProjectData& project);
// The photo as it is written once its 写真-大分類 is settled (folders, then the blackboard): a
// photo of any 大分類 but 工事 carries no 写真区分.
DeliveryPhoto with_settled_major_class(DeliveryPhoto photo);
