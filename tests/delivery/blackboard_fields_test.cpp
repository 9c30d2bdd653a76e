/*
 * Pins down how the text on a site blackboard is merged into the delivery fields already worked
 * out from a photo's folders. One helper builds the folder-derived photo, and the tests lay a
 * Blackboard over it with with_blackboard and compare whole DeliveryPhoto values, so a field
 * changed by mistake fails as surely as one left unchanged. The joined text for measured items is
 * tested first on its own, since it becomes the management value.
 */
#include "delivery/blackboard_fields.h"

#include <gtest/gtest.h>

namespace {

// The common starting point: kind and title are equal here, so a test can tell whether the title
// was kept or built anew.
DeliveryPhoto from_folders() {
  DeliveryPhoto photo;
  photo.photo_class = "施工状況写真";
  photo.work_type = "舗装工";
  photo.kind = "表層工";
  photo.title = "表層工";
  photo.place = "市道1号線";
  return photo;
}

TEST(BlackboardFields, ManagementValueJoinsTheItemsWithAFullWidthSpace) {
  EXPECT_EQ(management_value_text({}), "");
  EXPECT_EQ(management_value_text({{"締固め度", "", "96.0", "98.2", "%", ""}}), "締固め度 設計値96.0% 実測値98.2%");
  // The "W" of the first item and the "右" of the second do not appear in the joined text; name,
  // design value, measured value and unit do.
  EXPECT_EQ(management_value_text({{"幅", "W", "3.00", "3.02", "m", ""}, {"厚さ", "", "50", "52", "mm", "右"}}),
            "幅 設計値3.00m 実測値3.02m　厚さ 設計値50mm 実測値52mm");
}

TEST(BlackboardFields, EachValueTheBlackboardGivesTakesThePlaceOfTheFolders) {
  // give sets something on an empty blackboard and expect makes the matching change to the
  // folder-derived photo. The lambdas capture nothing, which lets them convert to plain function
  // pointers.
  struct Case {
    const char* what;
    void (*give)(Blackboard&);
    void (*expect)(DeliveryPhoto&);
  } cases[] = {
      {"写真-大分類", [](Blackboard& b) { b.large_classification = "測量"; },
       [](DeliveryPhoto& p) { p.major_class = "測量"; }},
      {"写真区分", [](Blackboard& b) { b.photo_classification = "品質管理写真"; },
       [](DeliveryPhoto& p) { p.photo_class = "品質管理写真"; }},
      {"写真区分の短い形", [](Blackboard& b) { b.photo_classification = "出来形管理"; },
       [](DeliveryPhoto& p) { p.photo_class = "出来形管理写真"; }},
      {"工種", [](Blackboard& b) { b.construction_type = "排水構造物工"; },
       [](DeliveryPhoto& p) { p.work_type = "排水構造物工"; }},
      {"種別", [](Blackboard& b) { b.middle_classification = "側溝工"; }, [](DeliveryPhoto& p) { p.kind = "側溝工"; }},
      {"細別", [](Blackboard& b) { b.small_classification = "U型側溝"; },
       [](DeliveryPhoto& p) { p.detail = "U型側溝"; }},
      {"写真タイトル", [](Blackboard& b) { b.title = "据付状況"; }, [](DeliveryPhoto& p) { p.title = "据付状況"; }},
      {"工種区分予備", [](Blackboard& b) { b.classification_remarks = {"No.1", "左"}; },
       [](DeliveryPhoto& p) { p.class_reserve = {"No.1", "左"}; }},
      {"撮影箇所", [](Blackboard& b) { b.shooting_spot = "No.12+5.0"; },
       [](DeliveryPhoto& p) { p.place = "No.12+5.0"; }},
      {"代表写真", [](Blackboard& b) { b.is_representative = true; },
       [](DeliveryPhoto& p) { p.representative = true; }},
      {"提出頻度写真", [](Blackboard& b) { b.is_frequency_of_submission = true; },
       [](DeliveryPhoto& p) { p.submission_frequency = true; }},
      {"施工管理値", [](Blackboard& b) { b.measurement_items = {{"幅", "", "3.00", "3.02", "m", ""}}; },
       [](DeliveryPhoto& p) { p.management_value = "幅 設計値3.00m 実測値3.02m"; }},
      {"請負者説明文", [](Blackboard& b) { b.contractor_remarks = "雨天のため翌日"; },
       [](DeliveryPhoto& p) { p.contractor_note = "雨天のため翌日"; }},
      {"項目のない値", [](Blackboard& b) { b.construction_name = "別工事"; b.contractor = "別会社"; b.remarks = "x"; },
       [](DeliveryPhoto&) {}},
      {"False", [](Blackboard& b) { b.is_representative = false; }, [](DeliveryPhoto&) {}},
  };
  for (const Case& c : cases) {
    Blackboard blackboard;
    c.give(blackboard);
    DeliveryPhoto expected = from_folders();
    c.expect(expected);
    // Comparing the whole photo also covers the last two cases, where expect does nothing: values
    // without a delivery field, and a representative flag of false, must leave the photo as it
    // was.
    EXPECT_EQ(with_blackboard(from_folders(), blackboard), expected) << c.what;
  }
}

TEST(BlackboardFields, WhatTheBlackboardLeavesEmptyStaysAsTheFoldersGiveIt) {
  DeliveryPhoto folders = from_folders();
  // Fields that from_folders leaves alone are filled here, so that an empty blackboard would be
  // caught clearing a true flag, a list or a text.
  folders.representative = true;
  folders.class_reserve = {"A"};
  folders.management_value = "幅 設計値1m 実測値1m";
  EXPECT_EQ(with_blackboard(folders, Blackboard{}), folders);

  Blackboard only_type;
  only_type.construction_type = "舗装工";
  only_type.small_classification = "密度試験";
  DeliveryPhoto photo = with_blackboard(folders, only_type);
  EXPECT_EQ(photo.detail, "密度試験");
  EXPECT_EQ(photo.title, "表層工");  // the folders' title, not one made again from the blackboard
}

}  // namespace
