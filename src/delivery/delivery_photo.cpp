#include "delivery/delivery_photo.h"

std::vector<DeliveryTextField> text_fields(const DeliveryPhoto& photo) {
  std::vector<DeliveryTextField> fields;
  auto add = [&fields](const char* name, const std::optional<std::string>& text) {
    if (text) fields.push_back({name, &*text});
  };
  add("写真ファイル日本語名", photo.japanese_name);
  add("写真区分", photo.photo_class);
  add("工種", photo.work_type);
  add("種別", photo.kind);
  add("細別", photo.detail);
  fields.push_back({"写真タイトル", &photo.title});
  for (const std::string& reserve : photo.class_reserve) fields.push_back({"工種区分予備", &reserve});
  add("撮影箇所", photo.place);
  add("施工管理値", photo.management_value);
  add("請負者説明文", photo.contractor_note);
  return fields;
}
