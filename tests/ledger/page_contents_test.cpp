// What a slot and a title page show and where, as values: the texts follow the plan, the check
// box and the prepared photo; every place follows the layout it is given.
#include "ledger/page_contents.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const PhotoRecord photo_record{"舗装工/表層工/a.jpg", {"舗装工", "表層工", "a.jpg"}};

EntrySnapshot sample_entries() {
  EntrySnapshot entries;
  entries.kouji_mei = "市道1号線";
  return entries;
}

PlannedSlot planned(int slot_index, int number, int page_label) {
  return {&photo_record, "舗装工", slot_index, number, 3, page_label, 0};
}

PreparedPhoto prepared(const std::string& shoot_date) {
  PreparedPhoto photo;
  photo.jpeg = {0xff, 0xd8};
  photo.width = 1440;
  photo.height = 1080;
  photo.shoot_date = shoot_date;
  return photo;
}

// A layout unlike today's in every number: two slots side by side on landscape paper.
LedgerLayout side_by_side() {
  LedgerLayout layout;
  layout.paper_width_mm = 210;
  layout.paper_height_mm = 297;
  layout.orientation = Orientation::landscape;
  layout.title_page = {10, 12, {10, 20, 190, 260}, 6, {90, 40, Align::centre, VAlign::middle, 30},
                       {20, 0, Align::left, VAlign::middle, 14}, {100, 0, Align::centre, VAlign::middle, 12},
                       2, 12, 4};
  layout.album_page.margin_x = 10;
  layout.album_page.margin_y = 12;
  layout.album_page.header = {5, 3, 200, 9};
  layout.album_page.page_label = {250, 180, Align::left, VAlign::bottom, 9};
  for (double left : {0.0, 140.0}) {
    SlotGeometry s;
    s.number_column = {left + 20, 30, left + 30, 130};
    s.number_size = 9;
    s.photo = {{left + 30, 30, left + 130, 130}, 80, 60, 0.75};
    s.memo = {{left + 20, 135, left + 130, 175}, {left + 22, 137, Align::left, VAlign::top, 9}, 10, 7};
    s.footer = {left + 128, 175, Align::right, VAlign::bottom, 7};
    layout.album_page.page_slots.push_back(s);
  }
  return layout;
}

}  // namespace

TEST(SlotContents, TextsFollowThePlanTheCheckBoxAndThePreparedPhoto) {
  const PhotoEntries no_entries;
  struct Case {
    const char* what;
    int slot_index, number, page_label;
    bool checked;
    std::optional<PreparedPhoto> photo;
    std::optional<std::string> page_label_text;
    std::string footer;
    bool has_box;
  } cases[] = {
      {"first slot", 0, 4, 2, true, prepared("2024/05/01 09:30:00"), "2 page", "撮影日時：2024/05/01 09:30:00", true},
      {"later slot: no label", 2, 12, 4, true, prepared("2024/05/01 09:30:00"), std::nullopt,
       "撮影日時：2024/05/01 09:30:00", true},
      {"box cleared", 0, 1, 1, false, prepared("2024/05/01 09:30:00"), "1 page", "", true},
      {"no date", 1, 2, 1, true, prepared(""), std::nullopt, "", true},
      {"not prepared", 0, 1, 1, true, std::nullopt, "1 page", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SlotContents contents =
        slot_contents(default_ledger_layout(), LabelSet{}, sample_entries(), no_entries,
                      planned(c.slot_index, c.number, c.page_label), c.photo ? &*c.photo : nullptr, c.checked);
    EXPECT_EQ(contents.number.text, std::to_string(c.number));
    EXPECT_EQ(contents.header.text, "市道1号線 > 舗装工");
    EXPECT_EQ(contents.page_label ? std::optional(contents.page_label->text) : std::nullopt, c.page_label_text);
    EXPECT_EQ(contents.memo.text, "[工事名称],  市道1号線,[工　　種],  舗装工,[施工内容],  表層工");
    EXPECT_EQ(contents.footer.text, c.footer);
    EXPECT_EQ(contents.photo_box.has_value(), c.has_box);
  }
}

// The photo's entry gives its memo words even when the photo itself could not be prepared.
TEST(SlotContents, AnEntrysWordsReachTheMemoWithOrWithoutThePhoto) {
  PhotoEntries entries;
  entries.by_path["舗装工/表層工/a.jpg"].management_value = "厚さ 50mm";
  const PreparedPhoto photo = prepared("");
  for (const PreparedPhoto* given : {&photo, static_cast<const PreparedPhoto*>(nullptr)}) {
    const SlotContents contents =
        slot_contents(default_ledger_layout(), LabelSet{}, sample_entries(), entries, planned(0, 1, 1), given, false);
    EXPECT_TRUE(contents.memo.text.ends_with(",[施工管理値],  厚さ 50mm")) << contents.memo.text;
  }
}

TEST(SlotContents, EveryPlaceComesFromTheLayout) {
  const LedgerLayout layout = side_by_side();
  const PreparedPhoto photo = prepared("2024/05/01 09:30:00");
  const SlotContents c =
      slot_contents(layout, LabelSet{}, sample_entries(), PhotoEntries{}, planned(1, 2, 1), &photo, true);

  EXPECT_EQ(c.margin_x, 10);
  EXPECT_EQ(c.margin_y, 12);
  // Verticals left to right at the top-to-bottom of the frame, then the frame's and the memo
  // box's tops and bottoms.
  const std::vector<std::vector<double>> frame = {
      {160, 30, 160, 130}, {170, 30, 170, 130}, {270, 30, 270, 130}, {160, 135, 160, 175}, {270, 135, 270, 175},
      {160, 30, 270, 30},  {160, 135, 270, 135}, {160, 130, 270, 130}, {160, 175, 270, 175}};
  ASSERT_EQ(c.frame.size(), frame.size());
  for (std::size_t i = 0; i < frame.size(); ++i)
    EXPECT_EQ((std::vector<double>{c.frame[i].x1, c.frame[i].y1, c.frame[i].x2, c.frame[i].y2}), frame[i]) << i;

  EXPECT_EQ(c.number.place.x, 165);  // the number column's middle
  EXPECT_EQ(c.number.place.y, 80);
  EXPECT_EQ(c.number.place.size, 9);
  EXPECT_EQ(c.header.place.x, 5);
  EXPECT_EQ(c.header.place.max_width, 200);
  EXPECT_FALSE(c.page_label.has_value());
  EXPECT_EQ(c.memo.place.x, 162);
  EXPECT_EQ(c.memo.place.y, 137);
  // Ten byte widths a line, at most seven lines.
  EXPECT_EQ(c.memo.text, "[工事名称],  市道1号,  線,[工　　種],  舗装工,[施工内容],  表層工");
  EXPECT_EQ(c.footer.place.x, 268);
  EXPECT_EQ(c.footer.place.size, 7);
  EXPECT_EQ(c.outline.left, 160);
  EXPECT_EQ(c.outline.top, 30);
  EXPECT_EQ(c.outline.right, 270);
  EXPECT_EQ(c.outline.bottom, 175);
  // 1440 x 1080 is 0.75, not above the switch: 80 mm wide, centred in the cell after the margins.
  ASSERT_TRUE(c.photo_box.has_value());
  EXPECT_DOUBLE_EQ(c.photo_box->width_mm, 80);
  EXPECT_DOUBLE_EQ(c.photo_box->height_mm, 60);
  EXPECT_DOUBLE_EQ(c.photo_box->left_mm, 10 + 220 - 40);
  EXPECT_DOUBLE_EQ(c.photo_box->top_mm, 12 + 80 - 30);

  const SlotContents first =
      slot_contents(layout, LabelSet{}, sample_entries(), PhotoEntries{}, planned(0, 1, 1), &photo, true);
  ASSERT_TRUE(first.page_label.has_value());
  EXPECT_EQ(first.page_label->place.x, 250);
  EXPECT_EQ(first.page_label->place.v_align, VAlign::bottom);
  EXPECT_EQ(first.outline.left, 20);
}

TEST(TitlePageContents, FrameRowsAndTextsFollowTheLayout) {
  EntrySnapshot entries = sample_entries();
  entries.kouji_number = "R6-12";
  entries.sekousya = "東建設株式会社";  // 14 byte widths: two lines of at most 12
  const TitlePageContents c = title_page_contents(side_by_side(), LabelSet{}, entries, {"舗装工", 0});

  EXPECT_EQ(c.margin_x, 10);
  EXPECT_EQ(c.margin_y, 12);
  // The frame, then a line between each two of six rows of 40 mm.
  const std::vector<std::vector<double>> lines = {
      {10, 20, 10, 260},  {190, 20, 190, 260}, {10, 20, 190, 20},   {10, 260, 190, 260},  {10, 60, 190, 60},
      {10, 100, 190, 100}, {10, 140, 190, 140}, {10, 180, 190, 180}, {10, 220, 190, 220}};
  ASSERT_EQ(c.lines.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ((std::vector<double>{c.lines[i].x1, c.lines[i].y1, c.lines[i].x2, c.lines[i].y2}), lines[i]) << i;

  struct Expected {
    std::string text;
    double x, y;
  };
  // Each row's texts 2 mm below its middle; values broken at 12 byte widths into at most 4 lines.
  const std::vector<Expected> texts = {
      {"工事写真台帳", 90, 40},    {"工事番号", 20, 82},       {"R6-12", 100, 82},
      {"工事名称", 20, 122},       {"市道1号線,,舗装工", 100, 122}, {"工事箇所", 20, 162},
      {"", 100, 162},              {"工　　期", 20, 202},      {"", 100, 202},
      {"施 工 者", 20, 242},       {"東建設株式会,社", 100, 242}};
  ASSERT_EQ(c.texts.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].text);
    EXPECT_EQ(c.texts[i].text, texts[i].text);
    EXPECT_EQ(c.texts[i].place.x, texts[i].x);
    EXPECT_EQ(c.texts[i].place.y, texts[i].y);
  }
  EXPECT_EQ(c.texts[1].place.align, Align::left);
  EXPECT_EQ(c.texts[2].place.size, 12);
}
