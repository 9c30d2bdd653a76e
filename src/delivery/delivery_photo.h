#pragma once
// The fields of one photo's 写真情報 in PHOTO.XML that a blackboard can give.
#include <optional>
#include <string>
#include <vector>

struct DeliveryPhoto {
  std::string major_class = "工事";             // 写真-大分類
  std::optional<std::string> photo_class;       // 写真区分
  std::optional<std::string> work_type;         // 工種
  std::optional<std::string> kind;              // 種別
  std::optional<std::string> detail;            // 細別
  std::string title;                            // 写真タイトル
  std::vector<std::string> class_reserve;       // 工種区分予備
  std::optional<std::string> place;             // 撮影箇所
  bool representative = false;                  // 代表写真
  bool submission_frequency = false;            // 提出頻度写真
  std::optional<std::string> management_value;  // 施工管理値
  std::optional<std::string> contractor_note;   // 請負者説明文

  bool operator==(const DeliveryPhoto&) const = default;
};
