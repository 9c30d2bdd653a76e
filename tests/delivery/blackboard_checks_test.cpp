/*
 * Checks the findings drawn from a photo's blackboard, using photos built in memory without any
 * image file. Each case fills one blackboard field, runs check_blackboard against a photo with a
 * given folder work type and inspects the collected findings. A differing work type only warns,
 * while an unknown photo class is an error. A damaged packet has its own function, which returns
 * its finding directly.
 */
#include "delivery/blackboard_checks.h"

#include <gtest/gtest.h>

#include "delivery/photo_fields.h"

namespace {

// An empty work type leaves the field as constructed. The source path stays the same whatever
// work_type is, so the checks can only be comparing the field, not the path.
DeliveryPhoto in_folder(const char* work_type) {
  DeliveryPhoto photo;
  photo.source = "01_舗装工/a.jpg";
  if (*work_type) photo.work_type = work_type;
  return photo;
}

TEST(BlackboardChecks, AWorkTypeOtherThanTheFoldersIsAWarningWithBothValues) {
  struct Case {
    const char* board;
    const char* folder;
    bool warned;
  } cases[] = {
      {"舗装工", "舗装工", false}, {"区画線工", "舗装工", true}, {"", "舗装工", false},
      {"舗装工", "", false},       {"", "", false},
  };
  // A warning needs both values present and different; if either side is empty there is nothing to
  // compare.
  for (const Case& c : cases) {
    Blackboard board;
    board.construction_type = c.board;
    Findings out;
    check_blackboard(in_folder(c.folder), board, out);
    ASSERT_EQ(out.size(), c.warned ? 1u : 0u) << c.board << " / " << c.folder;
    if (!c.warned) continue;
    EXPECT_EQ(out[0].severity, Severity::warning);
    EXPECT_EQ(out[0].photo, "01_舗装工/a.jpg");
    EXPECT_EQ(out[0].field, "工種");
    EXPECT_EQ(out[0].text, "黒板の工種と工種フォルダが異なります（黒板「区画線工」、フォルダ「舗装工」）。");
  }
}

TEST(BlackboardChecks, APhotoClassOtherThanTheNineValuesAndTheirShortFormsIsAnError) {
  std::vector<std::string> accepted = photo_class_values();
  for (const char* form : {"着手前", "完成", "施工状況", "安全管理", "使用材料", "品質管理", "出来形管理", "災害", "事故"})
    accepted.push_back(form);
  accepted.push_back("");  // not given
  for (const std::string& value : accepted) {
    Blackboard board;
    board.photo_classification = value;
    Findings out;
    check_blackboard(in_folder("舗装工"), board, out);
    EXPECT_TRUE(out.empty()) << value;
  }
  // The whole value must match: 品質 is only the start of the accepted 品質管理, and 品質管理写真です has extra
  // text at its end.
  for (const char* value : {"品質", "品質管理写真です", "Quality"}) {
    Blackboard board;
    board.photo_classification = value;
    Findings out;
    check_blackboard(in_folder("舗装工"), board, out);
    ASSERT_EQ(out.size(), 1u) << value;
    EXPECT_EQ(out[0].severity, Severity::error);
    EXPECT_EQ(out[0].field, "写真区分");
    EXPECT_EQ(out[0].text, std::string("黒板の「") + value + "」は写真区分の値ではありません。");
  }
}

TEST(BlackboardChecks, ADamagedPacketIsAWarningNamingThePhoto) {
  const Finding finding = damaged_blackboard_finding(in_folder("舗装工"));
  EXPECT_EQ(finding.severity, Severity::warning);
  EXPECT_EQ(finding.photo, "01_舗装工/a.jpg");
  // The printed line joins severity, photo, field in brackets and text.
  EXPECT_EQ(finding_line(finding),
            "警告: 01_舗装工/a.jpg [電子小黒板] 黒板情報(XMP)が壊れているため読めません。フォルダの情報で納品します。");
}

}  // namespace
