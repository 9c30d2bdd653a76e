// The findings as the window lists them: errors first, sections headed with their counts, and a
// warning of one check on many photos as one line.
#include "delivery/findings_overview.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The kind is what allows these warnings to be gathered into one line; the text is the same for
// each photo.
Finding pixels_warning(const std::string& photo) {
  return {Severity::warning, photo, "有効画素数", "4000×3000 = 12000000画素です(目安は100万～300万画素)。",
          FindingKind::pixels_above_guide};
}

}  // namespace

// Findings go in mixed, so the expected text shows both the sorting by severity and that the order
// within a severity is kept.
TEST(FindingsOverview, ErrorsComeFirstAndManyWarningsOfOneCheckAreOneLine) {
  Findings findings;
  for (int i = 0; i < 300; ++i) {
    findings.push_back(pixels_warning("01_A/" + std::to_string(1000 + i) + ".jpg"));
    // True for i = 50, 150 and 250, which puts three errors between the warnings. With the one
    // added below that makes 4 errors, and 300 + 1 warnings.
    if (i % 100 == 50) findings.push_back({Severity::error, "01_A/" + std::to_string(1000 + i) + ".jpg", "撮影年月日", "EXIFに撮影日時がありません。"});
  }
  findings.push_back({Severity::error, "", "シリアル番号", "多すぎます。"});
  // The only finding of its kind, so it stays a full line below the grouped one, and the heading
  // counts it as one of the 301.
  findings.push_back({Severity::warning, "01_A/1003.jpg", "写真ファイル", "01_A/1002.jpg と同じ内容のファイルです。", FindingKind::identical_bytes});
  findings.push_back({Severity::note, "", "工期", "照合していません。"});

  const FindingsOverview overview = findings_overview(findings);
  EXPECT_TRUE(overview.has_groups);
  EXPECT_EQ(overview.grouped,
            "エラー 4 件\n"
            "エラー: 01_A/1050.jpg [撮影年月日] EXIFに撮影日時がありません。\n"
            "エラー: 01_A/1150.jpg [撮影年月日] EXIFに撮影日時がありません。\n"
            "エラー: 01_A/1250.jpg [撮影年月日] EXIFに撮影日時がありません。\n"
            "エラー: [シリアル番号] 多すぎます。\n"
            "\n"
            "警告 301 件\n"
            "画素数が300万画素を超えています: 300 枚（01_A/1000.jpg、01_A/1001.jpg、01_A/1002.jpg ほか）\n"
            "警告: 01_A/1003.jpg [写真ファイル] 01_A/1002.jpg と同じ内容のファイルです。\n"
            "\n"
            "注意 1 件\n"
            "注意: [工期] 照合していません。\n");
  // The ungrouped text has the same headings and counts but one line for every photo, from the
  // first, 1000, to the last, 1299.
  EXPECT_TRUE(overview.all.starts_with("エラー 4 件\n"));
  EXPECT_NE(overview.all.find("警告 301 件\n警告: 01_A/1000.jpg [有効画素数] "), std::string::npos);
  EXPECT_NE(overview.all.find("警告: 01_A/1299.jpg [有効画素数] "), std::string::npos);
}

TEST(FindingsOverview, TenPhotosOfOneCheckStayLines) {
  // The limit from both sides: ten warnings of one kind stay lines, the eleventh turns them into a
  // group.
  for (const auto& [photos, grouped] : {std::pair{10, false}, std::pair{11, true}}) {
    Findings findings;
    for (int i = 0; i < photos; ++i) findings.push_back(pixels_warning("p" + std::to_string(i) + ".jpg"));
    const FindingsOverview overview = findings_overview(findings);
    EXPECT_EQ(overview.has_groups, grouped) << photos;
    // Without a group the two texts have to be identical; with one they have to differ.
    EXPECT_EQ(overview.grouped == overview.all, !grouped) << photos;
  }
}
