/*
 * Checks how a PagePlan divides a run of photos into title and album pages. The helper plan()
 * turns relative paths into PhotoRecords, hands them over one by one with add_photo and ends with
 * finish, and the plan answers through the callbacks of a RecordingSink. The sink writes each
 * callback down as a short word, so a test can compare the whole course of a run, order included,
 * with one list. The page counts are read from the plan itself and checked beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ledger/page_plan.h"
#include "platform/path_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Writes the plan's events as short words: T:{work type}, S{slot}#{number}p{page label}, E.
// Each event's page is checked against the page ends seen so far.
class RecordingSink : public PageSink {
 public:
  std::vector<std::string> events;
  void title_page(const PlannedTitlePage& t) override {
    // Pages count from 0 across title and album pages alike: the second title of the worked
    // example follows three page ends, so its page is 3.
    EXPECT_EQ(t.page, pages_ended_) << t.display_kousyu;
    events.push_back("T:" + t.display_kousyu);
  }
  void album_slot(const PlannedSlot& s) override {
    EXPECT_EQ(s.page, pages_ended_) << s.number;
    // The running file count is 0 for the first photo and, unlike the slot number, does not
    // restart with a new group.
    EXPECT_EQ(s.file_count_total, slots_++);
    events.push_back("S" + std::to_string(s.slot_index) + "#" + std::to_string(s.number) + "p" +
                     std::to_string(s.page_label));
  }
  void page_end() override {
    events.push_back("E");
    ++pages_ended_;
  }

 private:
  int pages_ended_ = 0;
  int slots_ = 0;
};

struct Planned {
  std::vector<std::string> events;
  int title_pages, album_pages;
};

// Today's layout with only its first `slots` slots.
LedgerLayout layout_of(int slots) {
  LedgerLayout layout = default_ledger_layout();
  // Resizing a copy leaves the default layout alone. A count above its three slots appends
  // value-initialised ones, which is enough here because the sink looks at no geometry.
  layout.album_page.page_slots.resize(static_cast<size_t>(slots));
  return layout;
}

// Photos of the project folder "/p/現場" at the given relative paths ("/" separated).
Planned plan(const std::vector<std::string>& relative_paths, const LedgerLayout& layout = default_ledger_layout()) {
  PagePlan plan(layout);
  RecordingSink sink;
  PhotoList photos;
  for (const auto& r : relative_paths) {
    PhotoRecord photo{u8("/p/現場/" + r), {}};
    // Walking a path yields its parts, so "01_基礎/a.jpg" gives a folder and a file name, while
    // "B.jpg" gives the file name alone.
    for (const fs::path& part : u8(r)) photo.components.push_back(utf8_of(part));
    photos.push_back(std::move(photo));
  }
  for (const auto& p : photos) plan.add_photo(p, sink);
  // A partly filled page stays open for a next photo, so its end can only come from here; events
  // and counts are read afterwards.
  plan.finish(sink);
  return {sink.events, plan.title_page_count(), plan.page_count()};
}

}  // namespace

TEST(PagePlan, WorkedExampleGivesFivePages) {
  // Four photos at three slots a page need two album pages and the other two photos need one: 2
  // title + 3 album = 5.
  Planned p = plan({"01_基礎/a.jpg", "01_基礎/b.jpg", "01_基礎/c.jpg", "01_基礎/d.jpg", "02_躯体/e.jpg", "02_躯体/f.jpg"});
  std::vector<std::string> expected = {"T:基礎", "E", "S0#1p1", "S1#2p1", "S2#3p1", "E", "S0#4p2", "E",
                                       "T:躯体", "E", "S0#1p1", "S1#2p1", "E"};
  EXPECT_EQ(p.events, expected);
  EXPECT_EQ(p.title_pages, 2);
  EXPECT_EQ(p.album_pages, 3);
  EXPECT_EQ(count_info_line(p.title_pages, p.album_pages, 6),
            "総ページ数: 5 ページ (表紙ページ数: 2 ページ / 中ページ数: 3 ページ) / 総ファイル数 6 件\n\n");
}

TEST(PagePlan, GroupOfExactlyThreeLeavesNoEmptyAlbumPage) {
  Planned p = plan({"A/1.jpg", "A/2.jpg", "A/3.jpg", "B/1.jpg"});
  std::vector<std::string> expected = {"T:A", "E", "S0#1p1", "S1#2p1", "S2#3p1", "E", "T:B", "E", "S0#1p1", "E"};
  EXPECT_EQ(p.events, expected);
  EXPECT_EQ(p.title_pages + p.album_pages, 4);
}

TEST(PagePlan, PhotosDirectlyInTheProjectFolderFormAGroupEachTimeTheyAreEntered) {
  // B.jpg and D.jpg have no folder, hence the empty titles; C stands between them, so they do not
  // join into one group.
  Planned p = plan({"A/1.jpg", "B.jpg", "C/1.jpg", "D.jpg"});
  std::vector<std::string> expected = {"T:A", "E", "S0#1p1", "E", "T:", "E", "S0#1p1", "E",
                                       "T:C", "E", "S0#1p1", "E", "T:", "E", "S0#1p1", "E"};
  EXPECT_EQ(p.events, expected);
  EXPECT_EQ(p.title_pages, 4);
}

TEST(PagePlan, SevenPhotosFillThreeAlbumPagesWithPageLabels) {
  Planned p = plan({"W/1.jpg", "W/2.jpg", "W/3.jpg", "W/4.jpg", "W/5.jpg", "W/6.jpg", "W/7.jpg"});
  std::vector<std::string> expected = {"T:W", "E", "S0#1p1", "S1#2p1", "S2#3p1", "E", "S0#4p2",
                                       "S1#5p2", "S2#6p2", "E", "S0#7p3", "E"};
  EXPECT_EQ(p.events, expected);
}

TEST(PagePlan, SlotsPerPageComeFromTheLayout) {
  const std::vector<std::string> photos = {"W/1.jpg", "W/2.jpg", "W/3.jpg", "W/4.jpg", "W/5.jpg", "X/1.jpg"};
  // Five W photos at 2 slots take three pages and X takes one, giving 4; at 6 slots it is 1 + 1,
  // at 1 slot 5 + 1.
  struct Case {
    int slots;
    std::vector<std::string> events;
    int album_pages;
  } cases[] = {
      {2, {"T:W", "E", "S0#1p1", "S1#2p1", "E", "S0#3p2", "S1#4p2", "E", "S0#5p3", "E", "T:X", "E", "S0#1p1", "E"}, 4},
      {6, {"T:W", "E", "S0#1p1", "S1#2p1", "S2#3p1", "S3#4p1", "S4#5p1", "E", "T:X", "E", "S0#1p1", "E"}, 2},
      {1, {"T:W", "E", "S0#1p1", "E", "S0#2p2", "E", "S0#3p3", "E", "S0#4p4", "E", "S0#5p5", "E", "T:X", "E",
           "S0#1p1", "E"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slots) + " slots");
    Planned p = plan(photos, layout_of(c.slots));
    EXPECT_EQ(p.events, c.events);
    EXPECT_EQ(p.title_pages, 2);
    EXPECT_EQ(p.album_pages, c.album_pages);
  }
}
