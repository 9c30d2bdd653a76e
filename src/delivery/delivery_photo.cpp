/*
 * One private walk over a photo's text fields backs both lists, so the read-only and the editable
 * one give the same fields in the same order.
 */
#include "delivery/delivery_photo.h"

namespace {

// Every text field in XML order, for a const or an editable record alike.
template <class Photo, class Visit>
void visit_text_fields(Photo& photo, Visit visit) {
  // An unset optional is skipped, but one set to an empty string is still visited.
  auto optional = [&visit](const char* name, auto& text) {
    if (text) visit(name, *text);
  };
  optional("写真ファイル日本語名", photo.japanese_name);
  visit("写真-大分類", photo.major_class);  // a blackboard may give any text
  optional("写真区分", photo.photo_class);
  optional("工種", photo.work_type);
  optional("種別", photo.kind);
  optional("細別", photo.detail);
  visit("写真タイトル", photo.title);
  for (auto& reserve : photo.class_reserve) visit("工種区分予備", reserve);
  optional("撮影箇所", photo.place);
  optional("施工管理値", photo.management_value);
  optional("請負者説明文", photo.contractor_note);
}

}  // namespace

// The entries point into the photo itself, so it must outlive them and its class_reserve must not
// be resized meanwhile.
std::vector<DeliveryTextField> text_fields(const DeliveryPhoto& photo) {
  std::vector<DeliveryTextField> fields;
  visit_text_fields(photo, [&fields](const char* name, const std::string& text) { fields.push_back({name, &text}); });
  return fields;
}

std::vector<EditableTextField> editable_text_fields(DeliveryPhoto& photo) {
  std::vector<EditableTextField> fields;
  visit_text_fields(photo, [&fields](const char* name, std::string& text) { fields.push_back({name, &text}); });
  return fields;
}
