// Title pages and album slots as the PDF draws their contents, read back from the file.
#include "ledger/page_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "photo/prepared_photo.h"
#include "support/jpeg_fixtures.h"
#include "support/ledger_canvas.h"
#include "support/pdf_reading.h"
#include "support/temp_dir.h"
#include "tree/photo_tree.h"

namespace {

// Takes a position in PDF points and an expected one in millimetres, so failures read in
// millimetres. The 0.05 mm tolerance is for text; the line tests use 0.01 directly.
#define EXPECT_AT_MM(actual_pt, expected_mm) EXPECT_NEAR((actual_pt) / pt_per_mm, (expected_mm), 0.05)

// Points in one millimetre: multiply a millimetre figure by it before handing it to the box
// helpers, which work in points.
constexpr double mm = pt_per_mm;

// A sample project: a work type 舗装工 whose photos lie two folders deep, giving the work content
// 表層工;アスファルト舗装（密粒度As20）敷均し・転圧状況.
class PageDrawingTest : public testing::Test {
 protected:
  // The order of these members matters: `pdf` is built from `dir` and `canvas` from `pdf`.
  // Destruction runs the other way, so the canvas goes before the directory that holds its file.
  TempDir dir;
  std::filesystem::path pdf = dir.path() / "ledger.pdf";
  LedgerCanvas canvas{pdf};
  LabelSet labels;
  EntrySnapshot entries;

  PageDrawingTest() {
    // A semicolon is a line break within the value: this one is drawn as three lines, at 78.7,
    // 84.3 and 89.9 mm.
    entries.kouji_number = "令和5年度;第12号;変更1回";
    entries.kouji_mei = "市道1号線;舗装補修工事";
    entries.kouji_kasyo = "北区本町二丁目";
    entries.kouki = "令和5年4月1日～令和5年9月30日";
    entries.sekousya = "山田建設株式会社";
  }

  void title_page(const std::string& display_kousyu) {
    draw_title_page(canvas.ctx(), title_page_contents(default_ledger_layout(), labels, entries, {display_kousyu, 0}));
  }

  // The slot of the group's photo after `file_count_in_folder` others, on the group's album page
  // after `kousyu_page_count` others.
  void album_slot(int file_count_in_folder, int kousyu_page_count, bool shoot_date_checked, const PreparedPhoto& photo,
                  const std::string& display_kousyu = "舗装工") {
    // `slot` below keeps a pointer to this record, so it has to live until the drawing call is
    // done. An empty work type gives a path of the file name alone, as for a photo lying directly
    // in the project folder.
    const PhotoRecord record{"a.jpg",
                             display_kousyu.empty()
                                 ? Components{"a.jpg"}
                                 : Components{display_kousyu, "表層工", "アスファルト舗装（密粒度As20）敷均し・転圧状況", "a.jpg"}};
    // Slot index, photo number and page label all come from the two counts: 4 photos and 1 page
    // before this one give slot 1, number 5 and page label 2.
    const PlannedSlot slot{&record,         display_kousyu, file_count_in_folder % 3, file_count_in_folder + 1, 0,
                           kousyu_page_count + 1, 0};
    draw_album_slot(canvas.ctx(),
                    slot_contents(default_ledger_layout(), labels, entries, {}, slot, &photo, shoot_date_checked),
                    &photo);
  }

  // A small landscape photo, as prepare_photo would hand it over.
  static PreparedPhoto dated(const std::string& date) {
    PreparedPhoto photo;
    // The JPEG is made with the same size as the width and height set below, so the picture data
    // and the stated size agree.
    photo.jpeg = make_jpeg_bytes(144, 108);
    photo.width = 144;
    photo.height = 108;
    photo.shoot_date = date;
    return photo;
  }

  // Title page, then an album page with slots 0, 1 and 2 (the first photos of the group).
  void draw_title_and_album_page(const std::string& display_kousyu = "舗装工") {
    // The title page has to be ended before the first slot, or both would share a page. The album
    // page is left to `finish()`, which must come before a test reads the file.
    title_page(display_kousyu);
    end_page(canvas.ctx());
    for (int i = 0; i < 3; ++i) album_slot(i, 0, true, dated("2024/05/01 09:30:00"), display_kousyu);
    canvas.finish();
  }

  // Finds a word that must stand exactly once on the page. It uses EXPECT because ASSERT cannot be
  // used in a function that returns a value; with no match it hands back an empty box, so the test
  // runs on and fails instead of reading past the end.
  static PdfTextBox only_box(const std::vector<PdfTextBox>& boxes, const std::string& word) {
    std::vector<PdfTextBox> found = boxes_with_text(boxes, word);
    EXPECT_EQ(found.size(), 1u) << word;
    return found.empty() ? PdfTextBox{} : found.front();
  }
  static double centre(const PdfTextBox& box) { return (box.left + box.right) / 2; }
};

TEST_F(PageDrawingTest, TitleIsCentredOnThePageWithItsBaselineAt42_8mm) {
  draw_title_and_album_page();
  std::vector<PdfTextBox> boxes = pdf_text_boxes(pdf, 0);
  PdfTextBox title = only_box(boxes, "工事写真台帳");
  // 297.6378 pt is 105 mm, half the width of a 210 mm page.
  EXPECT_NEAR(centre(title), 297.6378, 0.05 * mm);
  EXPECT_AT_MM(title.baseline, 42.8);
  // 36 pt against the captions' 16 pt.
  PdfTextBox caption = only_box(boxes, "工事番号");
  // Comparing the heights of two boxes cancels the font's own ascent and descent, leaving the
  // ratio of the sizes: 36 / 16 = 2.25.
  EXPECT_NEAR((title.bottom - title.top) / (caption.bottom - caption.top), 36.0 / 16, 0.001);
}

// Lines are 5.6 mm apart and a value's block is centred on its row. The construction name has four
// lines, the third empty: 119.9, 125.5, 131.1 and 136.7 average 128.3, the baseline of the caption
// beside it.
TEST_F(PageDrawingTest, TitlePageCaptionsAndValuesStandInTheirRows) {
  draw_title_and_album_page();
  std::vector<PdfTextBox> boxes = pdf_text_boxes(pdf, 0);

  struct Placed {
    std::vector<std::string> words;  // one drawn line, split where extraction sees spaces
    double centre_mm;
    double baseline_mm;
  };
  // A single 16 pt line drawn with "m" at text y has its baseline 1.3 mm below it.
  const Placed expected[] = {
      {{"工事番号"}, 36, 84.3},
      {{"令和5年度"}, 120, 78.7},
      {{"第12号"}, 120, 84.3},
      {{"変更1回"}, 120, 89.9},
      {{"工事名称"}, 36, 128.3},
      {{"市道1号線"}, 120, 119.9},
      {{"舗装補修工事"}, 120, 125.5},
      {{"舗装工"}, 120, 136.7},  // after an empty line
      {{"工事箇所"}, 36, 172.3},
      {{"北区本町二丁目"}, 120, 172.3},
      {{"工", "期"}, 36, 216.3},
      {{"令和5年4月1日～令和5年9月30日"}, 120, 216.3},
      {{"施", "工", "者"}, 36, 260.3},
      {{"山田建設株式会社"}, 120, 260.3},
  };
  // Adds up the words found in the expected places, so that the last check can compare them with
  // all the boxes on the page and catch stray text.
  size_t words = 1;  // the title
  for (const Placed& p : expected) {
    // A caption and a value can share a baseline, as 工事番号 and 第12号 do at 84.3 mm. The search is
    // therefore limited sideways: 6 to 66 mm for captions, 60 to 180 mm for values.
    const double half_width = p.centre_mm == 36 ? 30 : 60;
    std::vector<PdfTextBox> line = boxes_on_baseline(boxes, p.baseline_mm * mm, 0.2,
                                                     (p.centre_mm - half_width) * mm,
                                                     (p.centre_mm + half_width) * mm);
    SCOPED_TRACE(p.words.front());
    ASSERT_EQ(words_of(line), p.words);
    EXPECT_AT_MM((line.front().left + line.back().right) / 2, p.centre_mm);
    words += line.size();
  }
  EXPECT_EQ(boxes.size(), words) << "nothing else on a title page";
}

TEST_F(PageDrawingTest, TitlePageFrameAndRowLinesAndPunchMark) {
  draw_title_and_album_page();
  std::vector<PdfSegment> segments = pdf_stroked_segments(pdf, 0);
  // Frame 21-189 by 16-280 mm, then row lines every 44 mm, top to bottom.
  const double expected[][4] = {{21, 16, 21, 280},   {189, 16, 189, 280}, {21, 16, 189, 16},
                                {21, 280, 189, 280}, {21, 60, 189, 60},   {21, 104, 189, 104},
                                {21, 148, 189, 148}, {21, 192, 189, 192}, {21, 236, 189, 236}};
  // Nine frame and row lines, then three segments of the punch mark. The check has to stop the
  // test on failure, because the code below indexes up to segment 9.
  ASSERT_EQ(segments.size(), std::size(expected) + 3);
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_NEAR(segments[i].x1 / mm, expected[i][0], 0.01);
    EXPECT_NEAR(segments[i].y1 / mm, expected[i][1], 0.01);
    EXPECT_NEAR(segments[i].x2 / mm, expected[i][2], 0.01);
    EXPECT_NEAR(segments[i].y2 / mm, expected[i][3], 0.01);
  }
  EXPECT_NEAR(segments[9].x1, 0, 0.01);  // the punch mark's apex on the left edge
  // 148.5 mm is half the height of a 297 mm page.
  EXPECT_NEAR(segments[9].y1 / mm, 148.5, 0.01);
}

TEST_F(PageDrawingTest, AlbumSlotsStackThreeFramesOf80mmWith6mmBetween) {
  draw_title_and_album_page();
  std::vector<PdfSegment> segments = pdf_stroked_segments(pdf, 1);
  ASSERT_EQ(segments.size(), 3u * 12);
  const double tops[] = {20, 106, 192};
  for (int i = 0; i < 3; ++i) {
    const double up = tops[i], dn = tops[i] + 80;
    const double expected[][4] = {{14, up, 14, dn},   {24, up, 24, dn},   {118, up, 118, dn},
                                  {122, up, 122, dn}, {197, up, 197, dn}, {14, up, 118, up},
                                  {122, up, 197, up}, {14, dn, 118, dn},  {122, dn, 197, dn}};
    for (size_t j = 0; j < std::size(expected); ++j) {
      const PdfSegment& s = segments[static_cast<size_t>(i) * 12 + j];
      SCOPED_TRACE("slot " + std::to_string(i) + " line " + std::to_string(j));
      EXPECT_NEAR(s.x1 / mm, expected[j][0], 0.01);
      EXPECT_NEAR(s.y1 / mm, expected[j][1], 0.01);
      EXPECT_NEAR(s.x2 / mm, expected[j][2], 0.01);
      EXPECT_NEAR(s.y2 / mm, expected[j][3], 0.01);
      EXPECT_DOUBLE_EQ(s.width, 1.0);
    }
    // Each slot draws the mark again at the same height, so it does not move down with the frames.
    EXPECT_NEAR(segments[static_cast<size_t>(i) * 12 + 9].y1 / mm, 148.5, 0.01);  // punch mark
  }
}

TEST_F(PageDrawingTest, AlbumPageNumbersHeaderAndPageLabel) {
  draw_title_and_album_page();
  std::vector<PdfTextBox> boxes = pdf_text_boxes(pdf, 1);

  for (int i = 0; i < 3; ++i) {
    // The number stands at the middle of its frame: 20 + 40 = 60 mm for slot 0, with the baseline
    // 0.425 mm lower, and 86 mm further down for each later slot. The 30 mm limit keeps the memo
    // text out of the search.
    std::vector<PdfTextBox> number = boxes_on_baseline(boxes, (60.425 + 86 * i) * mm, 0.15, 0, 30 * mm);
    ASSERT_EQ(words_of(number), std::vector<std::string>{std::to_string(i + 1)});
    EXPECT_AT_MM(centre(number.front()), 19);
  }

  std::vector<PdfTextBox> header = boxes_on_baseline(boxes, 18 * mm);
  // The line break in the construction name does not start a new line here; the name reads back as
  // two words on one baseline.
  EXPECT_EQ(words_of(header), (std::vector<std::string>{"市道1号線", "舗装補修工事", ">", "舗装工"}));
  ASSERT_FALSE(header.empty());
  EXPECT_AT_MM(header.front().left, 14);

  std::vector<PdfTextBox> label = boxes_on_baseline(boxes, 276.35 * mm);
  EXPECT_EQ(words_of(label), (std::vector<std::string>{"1", "page"}));
  ASSERT_FALSE(label.empty());
  EXPECT_AT_MM(label.back().right, 197);
}

TEST_F(PageDrawingTest, PageLabelCountsAlbumPagesAndStandsOnlyOnSlotZero) {
  title_page("舗装工");
  end_page(canvas.ctx());
  // The second argument counts the group's earlier album pages, so 1 gives the label "2 page".
  for (int i = 3; i < 5; ++i) album_slot(i, 1, false, dated(""));  // photos 4 and 5: slots 0 and 1 of page 2
  end_page(canvas.ctx());
  // Slots 1 and 2 drawn alone: the label belongs to slot 0 only.
  for (int i = 1; i < 3; ++i) album_slot(i, 2, false, dated(""));
  canvas.finish();
  EXPECT_TRUE(boxes_with_text(pdf_text_boxes(pdf, 2), "page").empty());

  EXPECT_TRUE(boxes_with_text(pdf_text_boxes(pdf, 0), "page").empty());
  std::vector<PdfTextBox> boxes = pdf_text_boxes(pdf, 1);
  EXPECT_EQ(words_of(boxes_on_baseline(boxes, 276.35 * mm)), (std::vector<std::string>{"2", "page"}));
  EXPECT_AT_MM(only_box(boxes, "4").baseline, 60.425);
  EXPECT_AT_MM(only_box(boxes, "5").baseline, 146.425);
}

TEST_F(PageDrawingTest, MemoBoxShowsTheThreeEntriesInEightLines) {
  // Without the line break of the fixture's name this entry takes one value line, which makes
  // eight lines in all.
  entries.kouji_mei = "市道1号線舗装補修工事";
  draw_title_and_album_page();
  std::vector<PdfTextBox> boxes = pdf_text_boxes(pdf, 1);
  // The last value wraps at 40 bytes; its continuation is indented too.
  const std::vector<std::vector<std::string>> memo = {
      {"[工事名称]"}, {"市道1号線舗装補修工事"}, {"[工", "種]"}, {"舗装工"}, {"[施工内容]"},
      {"表層工"},     {"アスファルト舗装（密粒度As20）敷均し・"}, {"転圧状況"}};
  const bool indented[] = {false, true, false, true, false, true, true, true};
  for (int i = 0; i < 3; ++i) {
    for (size_t j = 0; j < memo.size(); ++j) {
      SCOPED_TRACE("slot " + std::to_string(i) + " line " + std::to_string(j + 1));
      // For slot 0 this gives 24 mm for the first line and 24 + 3.5 * 7 = 48.5 mm for the eighth.
      const double baseline = 16 + 86 * i + 4 + 2 + 2.0 + 3.5 * static_cast<double>(j);
      std::vector<PdfTextBox> line = boxes_on_baseline(boxes, baseline * mm, 0.2, 120 * mm, 200 * mm);
      ASSERT_EQ(words_of(line), memo[j]);
      // An indent is two half-width spaces at 10 pt.
      EXPECT_NEAR(line.front().left, 124 * mm + (indented[j] ? 10 : 0), 0.05 * mm);
    }
    // Where a ninth line would stand, 52 mm in slot 0; it must be empty.
    const double after_last = 16 + 86 * i + 8 + 3.5 * static_cast<double>(memo.size());
    EXPECT_TRUE(boxes_on_baseline(boxes, after_last * mm, 0.2, 120 * mm, 200 * mm).empty());
  }
}

// The three slots cover the cases: box checked with a date, box cleared with a date, and box
// checked without a date. Only the first may print a footer, and the other two are looked for 86
// and 172 mm below it.
TEST_F(PageDrawingTest, ShootDateFooterOnlyWithTheCheckBoxAndADate) {
  album_slot(0, 0, true, dated("2024/05/01 09:30:00"));
  album_slot(1, 0, false, dated("2024/05/01 09:31:00"));
  album_slot(2, 0, true, dated(""));
  canvas.finish();
  std::vector<PdfTextBox> boxes = pdf_text_boxes(pdf, 0);

  std::vector<PdfTextBox> footer = boxes_on_baseline(boxes, 98.5 * mm);
  EXPECT_EQ(words_of(footer), (std::vector<std::string>{"撮影日時：2024/05/01", "09:30:00"}));
  ASSERT_FALSE(footer.empty());
  EXPECT_AT_MM(footer.back().right, 194);
  EXPECT_EQ(boxes_with_text(boxes, "撮影日時：2024/05/01").size(), 1u);
  EXPECT_TRUE(boxes_on_baseline(boxes, 184.5 * mm).empty());
  EXPECT_TRUE(boxes_on_baseline(boxes, 270.5 * mm).empty());
}

TEST_F(PageDrawingTest, LongHeaderLineIsSqueezedToEndAtTheMemoBoxesRightEdge) {
  // The fixture's name contains a line break, which would split the header into more words. Eight
  // unbroken copies are 168 half widths, about 326 mm at 5.5 pt each, against the 183 mm between
  // 14 and 197 mm.
  entries.kouji_mei.clear();
  for (int i = 0; i < 8; ++i) entries.kouji_mei += "市道1号線舗装補修工事";
  album_slot(0, 0, false, dated(""));
  canvas.finish();
  std::vector<PdfTextBox> header = boxes_on_baseline(pdf_text_boxes(pdf, 0), 18 * mm);
  ASSERT_EQ(header.size(), 3u);  // name, ">", work type
  EXPECT_AT_MM(header.front().left, 14);
  EXPECT_EQ(header.back().text, "舗装工");
  EXPECT_AT_MM(header.back().right, 197);
}

TEST_F(PageDrawingTest, PhotosDirectlyInTheProjectFolderHaveNoWorkTypeAnywhere) {
  draw_title_and_album_page("");
  std::vector<PdfTextBox> title = pdf_text_boxes(pdf, 0);
  // Two lines of the construction name alone, centred on the row's text y.
  EXPECT_AT_MM(only_box(title, "市道1号線").baseline, 125.5);
  EXPECT_AT_MM(only_box(title, "舗装補修工事").baseline, 131.1);
  EXPECT_TRUE(boxes_with_text(title, "舗装工").empty());

  std::vector<PdfTextBox> album = pdf_text_boxes(pdf, 1);
  // With no work type the ">" goes too, not just the name after it.
  EXPECT_EQ(words_of(boxes_on_baseline(album, 18 * mm)),
            (std::vector<std::string>{"市道1号線", "舗装補修工事"}));
  std::vector<PdfTextBox> memo = boxes_on_baseline(album, 24 * mm, 0.2, 120 * mm, 200 * mm);
  EXPECT_EQ(words_of(memo), std::vector<std::string>{"[工事名称]"});
  // The work type's caption reads back as "[工" and "種]". The caption "[工事名称]" on this page begins
  // the same way, so this check relies on the helper comparing a box's whole text.
  EXPECT_TRUE(boxes_with_text(album, "[工").empty());
  EXPECT_TRUE(boxes_with_text(album, "[施工内容]").empty());
}

TEST_F(PageDrawingTest, EmptyConstructionNameLeavesTheWorkTypeAlone) {
  entries.kouji_mei.clear();
  draw_title_and_album_page();
  std::vector<PdfTextBox> title = pdf_text_boxes(pdf, 0);
  // Two empty lines, then the work type: the last of three lines.
  EXPECT_AT_MM(only_box(title, "舗装工").baseline, 133.9);

  std::vector<PdfTextBox> album = pdf_text_boxes(pdf, 1);
  std::vector<PdfTextBox> header = boxes_on_baseline(album, 18 * mm);
  // Unlike a missing work type, a missing name leaves the separator in place, so the line starts
  // with a space and ">".
  EXPECT_EQ(words_of(header), (std::vector<std::string>{">", "舗装工"}));
  ASSERT_FALSE(header.empty());
  EXPECT_NEAR(header.front().left, 14 * mm + 5.5, 0.05 * mm);  // after one half-width space
  // The empty name's caption and value are left out of the memo, and the work type moves up to the
  // first line at 24 mm.
  std::vector<PdfTextBox> first_memo_line = boxes_on_baseline(album, 24 * mm, 0.2, 120 * mm, 200 * mm);
  EXPECT_EQ(words_of(first_memo_line), (std::vector<std::string>{"[工", "種]"}));
}

TEST_F(PageDrawingTest, JapaneseTextReadsBackFromEmbeddedFontSubsets) {
  draw_title_and_album_page();
  std::vector<PdfFont> fonts = pdf_fonts(pdf);
  ASSERT_FALSE(fonts.empty());
  for (const PdfFont& font : fonts) {
    SCOPED_TRACE(font.name + " " + font.subtype);
    EXPECT_TRUE(font.subset);
    // A Type0 font keeps its font file in a descendant font, so what is checked here is the
    // ToUnicode map, which lets a reader turn glyph codes back into text.
    if (font.subtype == "Type0") {
      EXPECT_TRUE(font.has_to_unicode);
    } else {
      EXPECT_TRUE(font.embedded);
    }
  }
  std::vector<PdfTextBox> album = pdf_text_boxes(pdf, 1);
  // Once in each of the three slots.
  EXPECT_EQ(boxes_with_text(album, "アスファルト舗装（密粒度As20）敷均し・").size(), 3u);
  EXPECT_EQ(only_box(pdf_text_boxes(pdf, 0), "令和5年4月1日～令和5年9月30日").text,
            "令和5年4月1日～令和5年9月30日");
}

}  // namespace
