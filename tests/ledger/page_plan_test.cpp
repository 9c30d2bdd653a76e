/*
 * Feeds lists of photo paths to a PagePlan and checks the sequence of title pages, slots and page
 * ends it sends to its sink. The sink turns these calls into short words, so a whole ledger can be
 * compared as one list without drawing anything. Photos are added in list order and finish()
 * follows the last one; the page counts are read after that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ledger/page_plan.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Writes the plan's events as short words: T:{work type}, S{slot}#{number}p{page label}, E.
class RecordingSink : public PageSink {
 public:
  std::vector<std::string> events;
  void title_page(const std::string& d) override { events.push_back("T:" + d); }
  void album_slot(const PlannedSlot& s) override {
    // The slot is the count modulo 3 and the printed numbers are the counts plus 1, so photo count
    // 3 on page count 1 is written "S0#4p2".
    events.push_back("S" + std::to_string(s.file_count_in_folder % 3) + "#" +
                     std::to_string(s.file_count_in_folder + 1) + "p" + std::to_string(s.kousyu_page_count + 1));
  }
  void page_end() override { events.push_back("E"); }
};

struct Planned {
  std::vector<std::string> events;
  int title_pages, album_pages;
};

// Photos of the project folder "/p/現場" at the given relative paths ("/" separated).
Planned plan(const std::vector<std::string>& relative_paths) {
  // A path is split into its parts: "A/1.jpg" gives a folder and a file name, while "B.jpg" gives
  // one part and so has no work type.
  PagePlan plan;
  RecordingSink sink;
  PhotoList photos;
  for (const auto& r : relative_paths) {
    PhotoRecord photo{u8("/p/現場/" + r), {}};
    for (const fs::path& part : fs::path(r)) photo.components.push_back(part.string());
    photos.push_back(std::move(photo));
  }
  for (const auto& p : photos) plan.add_photo(p, sink);
  // Adding a photo cannot tell that it is the last one, so a page that is not full is ended here.
  plan.finish(sink);
  return {sink.events, plan.title_page_count(), plan.page_count()};
}

}  // namespace

// Four photos need two album pages and two photos need one, which with two title pages makes five.
// Photo numbers and page labels start again in the second group, and the folder's leading number
// is left out of the title.
TEST(PagePlan, WorkedExampleGivesFivePages) {
  Planned p = plan({"01_基礎/a.jpg", "01_基礎/b.jpg", "01_基礎/c.jpg", "01_基礎/d.jpg", "02_躯体/e.jpg", "02_躯体/f.jpg"});
  std::vector<std::string> expected = {"T:基礎", "E", "S0#1p1", "S1#2p1", "S2#3p1", "E", "S0#4p2", "E",
                                       "T:躯体", "E", "S0#1p1", "S1#2p1", "E"};
  EXPECT_EQ(p.events, expected);
  EXPECT_EQ(p.title_pages, 2);
  EXPECT_EQ(p.album_pages, 3);
  EXPECT_EQ(count_info_line(p.title_pages, p.album_pages, 6),
            "総ページ数: 5 ページ (表紙ページ数: 2 ページ / 中ページ数: 3 ページ) / 総ファイル数 6 件\n\n");
}

// The third photo fills the page and the next group begins at once; the page must be ended once
// for both reasons together, not twice.
TEST(PagePlan, GroupOfExactlyThreeLeavesNoEmptyAlbumPage) {
  Planned p = plan({"A/1.jpg", "A/2.jpg", "A/3.jpg", "B/1.jpg"});
  std::vector<std::string> expected = {"T:A", "E", "S0#1p1", "S1#2p1", "S2#3p1", "E", "T:B", "E", "S0#1p1", "E"};
  EXPECT_EQ(p.events, expected);
  EXPECT_EQ(p.title_pages + p.album_pages, 4);
}

// Groups follow the order of the photos: "B.jpg" and "D.jpg" both lack a work type, but the folder
// between them separates them, so each gets a title page of its own.
TEST(PagePlan, PhotosDirectlyInTheProjectFolderFormAGroupEachTimeTheyAreEntered) {
  Planned p = plan({"A/1.jpg", "B.jpg", "C/1.jpg", "D.jpg"});
  std::vector<std::string> expected = {"T:A", "E", "S0#1p1", "E", "T:", "E", "S0#1p1", "E",
                                       "T:C", "E", "S0#1p1", "E", "T:", "E", "S0#1p1", "E"};
  EXPECT_EQ(p.events, expected);
  EXPECT_EQ(p.title_pages, 4);
}

// 7 = 3 + 3 + 1, so the last photo stands alone in slot 0 of page 3.
TEST(PagePlan, SevenPhotosFillThreeAlbumPagesWithPageLabels) {
  Planned p = plan({"W/1.jpg", "W/2.jpg", "W/3.jpg", "W/4.jpg", "W/5.jpg", "W/6.jpg", "W/7.jpg"});
  std::vector<std::string> expected = {"T:W", "E", "S0#1p1", "S1#2p1", "S2#3p1", "E", "S0#4p2",
                                       "S1#5p2", "S2#6p2", "E", "S0#7p3", "E"};
  EXPECT_EQ(p.events, expected);
}
