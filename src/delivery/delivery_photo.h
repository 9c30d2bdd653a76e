#pragma once
// One photo of a delivery: every field of its 写真情報 in PHOTO.XML, plus where it came from.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A reference drawing as one photo's 付加情報 names it.
struct DrawingReference {
  std::string file_name;                     // 参考図ファイル名, "D0000001.JPG"
  std::optional<std::string> japanese_name;  // 参考図ファイル日本語名
  std::string title;                         // 参考図タイトル
  bool operator==(const DrawingReference&) const = default;
};

// The 付加情報 of a photo, read only. Photos that name the same drawings share one list, so a
// delivery holds each list once however many photos name it.
class DrawingList {
 public:
  DrawingList() = default;
  explicit DrawingList(std::vector<DrawingReference> references)
      : references_(std::make_shared<const std::vector<DrawingReference>>(std::move(references))) {}

  const DrawingReference* begin() const { return references_ ? references_->data() : nullptr; }
  const DrawingReference* end() const { return references_ ? references_->data() + references_->size() : nullptr; }
  bool empty() const { return begin() == end(); }
  std::size_t size() const { return static_cast<std::size_t>(end() - begin()); }
  bool operator==(const DrawingList& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

 private:
  std::shared_ptr<const std::vector<DrawingReference>> references_;
};

struct DeliveryPhoto {
  // Where the photo lies: its path relative to the project folder, as UTF-8 with "/".
  std::string source;

  // 写真ファイル情報
  int serial = 0;                             // シリアル番号, from 1 in ledger order
  std::string file_name;                      // 写真ファイル名, "P0000001.JPG"
  std::optional<std::string> japanese_name;   // 写真ファイル日本語名
  int media_number = 1;                       // メディア番号

  // 撮影工種区分
  std::string major_class = "工事";           // 写真-大分類
  std::optional<std::string> photo_class;     // 写真区分
  std::optional<std::string> work_type;       // 工種
  std::optional<std::string> kind;            // 種別
  std::optional<std::string> detail;          // 細別
  std::string title;                          // 写真タイトル
  std::vector<std::string> class_reserve;     // 工種区分予備

  DrawingList drawings;                       // 付加情報, one per reference drawing

  // 撮影情報
  std::optional<std::string> place;           // 撮影箇所
  std::string shoot_date;                     // 撮影年月日, "CCYY-MM-DD"

  bool representative = false;                // 代表写真
  bool submission_frequency = false;          // 提出頻度写真
  std::optional<std::string> management_value;  // 施工管理値
  std::optional<std::string> contractor_note;   // 請負者説明文

  bool operator==(const DeliveryPhoto&) const = default;
};

// A text field of the record, named as the XML names it, for the checks and the report.
struct DeliveryTextField {
  const char* name;
  const std::string* text;
};
// Every text of the record that the character and length rules apply to, in XML order. The
// drawings' texts are the drawings' own, checked once for each drawing.
std::vector<DeliveryTextField> text_fields(const DeliveryPhoto& photo);

struct EditableTextField {
  const char* name;
  std::string* text;
};
// The same fields, to be changed in place.
std::vector<EditableTextField> editable_text_fields(DeliveryPhoto& photo);
