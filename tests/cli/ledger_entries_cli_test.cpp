// The project file's 写真情報 in the ledger: a 除外 photo is left out of count and create runs,
// and a photo's own words (entry, else blackboard) follow its memo box's entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/delivery_fixtures.h"
#include "support/jpeg_fixtures.h"
#include "support/pdf_reading.h"
#include "support/photo_fixtures.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"
#include "support/xmp_fixtures.h"

namespace fs = std::filesystem;

namespace {

// The words of a page's text, joined by blanks.
std::string page_words(const fs::path& pdf, int page) {
  std::string text;
  for (const PdfTextBox& box : pdf_text_boxes(pdf, page)) text += box.text + " ";
  return text;
}

struct EntryLedger {
  TempDir tmp;
  fs::path project = tmp.mkdir("現場A");
  fs::path pdf = project / u8("工事写真台帳(現場A).pdf");

  EntryLedger() {
    for (const char* n : {"a", "b", "c", "d"}) make_jpeg(project / u8(std::string("01_基礎/") + n + ".jpg"), 32, 24);
  }
  void entries(const std::string& json) { tmp.write("現場A/工事写真台帳情報.txt", "{\"写真情報\": " + json + "}"); }
};

}  // namespace

TEST(LedgerEntries, APhotoMarkedExcludedIsLeftOutOfCountsNumbersAndPages) {
  struct Case {
    std::string entries;
    std::string info_line;
    int pages;
  };
  for (const Case& c : std::vector<Case>{
           {"{}", "総ページ数: 3 ページ (表紙ページ数: 1 ページ / 中ページ数: 2 ページ) / 総ファイル数 4 件\n\n", 3},
           {R"({"01_基礎/b.jpg": {"除外": true}})",
            "総ページ数: 2 ページ (表紙ページ数: 1 ページ / 中ページ数: 1 ページ) / 総ファイル数 3 件\n\n", 2},
           {R"({"01_基礎/b.jpg": {"除外": false}, "01_基礎/c.jpg": {"代表写真": true}})",
            "総ページ数: 3 ページ (表紙ページ数: 1 ページ / 中ページ数: 2 ページ) / 総ファイル数 4 件\n\n", 3},
       }) {
    EntryLedger p;
    p.entries(c.entries);
    const CliResult count = run_cli({"count", p.project.string()});
    EXPECT_EQ(count.out, c.info_line) << c.entries;
    const CliResult build = run_cli({"build", p.project.string()});
    ASSERT_EQ(build.exit_code, 0) << build.err;
    EXPECT_EQ(pdf_page_count(p.pdf), c.pages) << c.entries;
  }
  // With b left out, c is photo 2 and d photo 3 on the first album page.
  EntryLedger p;
  p.entries(R"({"01_基礎/b.jpg": {"除外": true}})");
  ASSERT_EQ(run_cli({"build", p.project.string()}).exit_code, 0);
  const std::string first = page_words(p.pdf, 1);
  for (const char* n : {" 1 ", " 2 ", " 3 "}) EXPECT_NE(first.find(n), std::string::npos) << first;
  EXPECT_EQ(page_words(p.pdf, 1).find(" 4 "), std::string::npos) << first;
}

TEST(LedgerEntries, ThePhotosOwnWordsFollowTheMemoAndAnEntryWinsOverTheBlackboard) {
  EntryLedger p;
  add_xmp_packet(p.project / u8("01_基礎/a.jpg"),
                 blackboard_packet({{"ShootingSpot", "No.12+5.0"}, {"ContractorRemarks", "黒板の説明"}}));
  p.entries(R"({"01_基礎/a.jpg": {"施工管理値": "かぶり72mm"}, "01_基礎/b.jpg": {"請負者説明文": "写真情報の説明"}})");
  ASSERT_EQ(run_cli({"build", p.project.string()}).exit_code, 0);
  const std::string page = page_words(p.pdf, 1);
  for (const char* word : {"[撮影箇所]", "No.12+5.0", "[施工管理値]", "かぶり72mm", "[説明]", "黒板の説明", "写真情報の説明"})
    EXPECT_NE(page.find(word), std::string::npos) << word << " in " << page;
  // The entry's words win over the blackboard's where both are given.
  p.entries(R"({"01_基礎/a.jpg": {"請負者説明文": "写真情報が勝つ"}})");
  ASSERT_EQ(run_cli({"build", p.project.string()}).exit_code, 0);
  const std::string again = page_words(p.pdf, 1);
  EXPECT_NE(again.find("写真情報が勝つ"), std::string::npos) << again;
  EXPECT_EQ(again.find("黒板の説明"), std::string::npos) << again;
}

TEST(LedgerEntries, TheLedgersOwnNoteIsPrintedAndItsTurnFollowsTheOrientation) {
  EntryLedger p;
  // Stored landscape, Orientation 6: upright it is portrait; 台帳の回転 90 makes it landscape
  // again, stood on its head against the stored pixels.
  make_jpeg(p.project / u8("01_基礎/a.jpg"), 64, 48, {90, exif_app1(ExifSpec({}, 6))});
  make_jpeg(p.project / u8("01_基礎/b.jpg"), 64, 48, {90, exif_app1(ExifSpec({}, 6))});
  p.entries(R"({"01_基礎/a.jpg": {"台帳記事": "北側から撮影", "台帳の回転": 90}})");
  ASSERT_EQ(run_cli({"build", p.project.string()}).exit_code, 0);
  const std::string page = page_words(p.pdf, 1);
  EXPECT_NE(page.find("[記事] 北側から撮影"), std::string::npos) << page;
  const std::vector<PdfImageBox> images = pdf_image_boxes(p.pdf, 1);
  ASSERT_GE(images.size(), 2u);
  const auto wide = [](const PdfImageBox& b) { return b.right - b.left > b.bottom - b.top; };
  EXPECT_TRUE(wide(images[0]));   // a: turned a quarter further
  EXPECT_FALSE(wide(images[1]));  // b: upright by its Orientation alone
}
