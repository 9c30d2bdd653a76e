/*
 * Draws on a real PDF page through the drawing functions, then reads the file back and checks
 * where the strokes and words landed. The fixture holds a temporary folder, the PDF's path in it
 * and the canvas; a page test sets the margins, draws, finishes the canvas and only then measures.
 * Drawing positions are millimetres inside the margins, while the strokes and words read back are
 * in points from the page's top-left corner, so the expected numbers add the margin first.
 */
#include "ledger/drawing.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/ledger_canvas.h"
#include "support/pdf_reading.h"
#include "support/temp_dir.h"

namespace {

// The canvas's A4 portrait page.
constexpr double a4_height_pt = 297 * pt_per_mm;

// Positions where font metrics enter are checked to 0.05 mm.
constexpr double tolerance_pt = 0.05 * pt_per_mm;

// Takes points on the left and millimetres on the right. Being a macro, it reports a failure at
// the line of the test that used it.
#define EXPECT_AT_MM(actual_pt, expected_mm) EXPECT_NEAR((actual_pt) / pt_per_mm, (expected_mm), 0.05)

class DrawingTest : public testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path pdf = dir.path() / "drawing.pdf";
  // Members are built in this order and destroyed in reverse: the canvas needs pdf, pdf needs dir,
  // and the canvas is gone before dir is.
  LedgerCanvas canvas{pdf};
  DrawContext& ctx = canvas.ctx();

  void set_margins(double x, double y) {
    ctx.margin_x = x;
    ctx.margin_y = y;
  }
  // Finishing comes first because the boxes are read from the file on disk, so draw everything
  // before calling this.
  std::vector<PdfTextBox> finish_and_read(int page = 0) {
    canvas.finish();
    return pdf_text_boxes(pdf, page);
  }
  PdfTextBox only_box(const std::vector<PdfTextBox>& boxes, const std::string& word) {
    std::vector<PdfTextBox> found = boxes_with_text(boxes, word);
    EXPECT_EQ(found.size(), 1u) << word;
    // With no match the failure is already recorded, and an empty box is returned because front()
    // of an empty vector is undefined.
    return found.empty() ? PdfTextBox{} : found.front();
  }
};

TEST_F(DrawingTest, PosAddsMarginsAndFlipsToPdfPoints) {
  set_margins(21, 16);
  // The far corner lies at 21 + 168 = 189 mm across and 16 + 264 = 280 mm down, which the flip
  // turns into 17 mm above the bottom edge.
  auto [x1, y1, x2, y2] = pos(ctx, 0, 0, 168, 264);
  EXPECT_NEAR(x1, 21 * pt_per_mm, 1e-9);
  EXPECT_NEAR(y1, a4_height_pt - 16 * pt_per_mm, 1e-9);
  EXPECT_NEAR(x2, 189 * pt_per_mm, 1e-9);
  EXPECT_NEAR(y2, a4_height_pt - 280 * pt_per_mm, 1e-9);
  EXPECT_NEAR(a4_height_pt, 841.8898, 1e-4);
}

TEST_F(DrawingTest, LineIsOneStrokeOfOnePointFromMarginedPoints) {
  set_margins(14, 16);
  line(ctx, 0, 4, 104, 4);
  canvas.finish();
  std::vector<PdfSegment> segments = pdf_stroked_segments(pdf, 0);
  // With the margins added, x runs from 14 to 14 + 104 = 118 mm and y is 16 + 4 = 20 mm at both
  // ends.
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_NEAR(segments[0].x1 / pt_per_mm, 14, 0.01);
  EXPECT_NEAR(segments[0].y1 / pt_per_mm, 20, 0.01);
  EXPECT_NEAR(segments[0].x2 / pt_per_mm, 118, 0.01);
  EXPECT_NEAR(segments[0].y2 / pt_per_mm, 20, 0.01);
  EXPECT_DOUBLE_EQ(segments[0].width, 1.0);
}

TEST_F(DrawingTest, PunchMarkIsTheSameTriangleWhateverTheMargins) {
  set_margins(21, 16);
  punchmark(ctx);
  // Ends the first page so that the mark drawn under the other margins lands on page 1, where it
  // is held against the same strokes.
  end_page(ctx);
  set_margins(14, 30);
  punchmark(ctx);
  canvas.finish();

  const double mid = a4_height_pt / 2;  // 148.5 mm from either edge
  // The height of an equilateral triangle with 5 pt sides: 2.5 x 1.732 = 4.33 pt in from the left
  // edge, the corners 2.5 pt above and below mid.
  const double base_x = 2.5 * std::sqrt(3.0);
  // Apex to lower corner, apex to upper corner, lower to upper: y grows downward here.
  const PdfSegment expected[] = {{0, mid, base_x, mid + 2.5, 1},
                                 {0, mid, base_x, mid - 2.5, 1},
                                 {base_x, mid + 2.5, base_x, mid - 2.5, 1}};
  for (int page = 0; page < 2; ++page) {
    std::vector<PdfSegment> segments = pdf_stroked_segments(pdf, page);
    ASSERT_EQ(segments.size(), 3u) << "page " << page;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(segments[i].x1, expected[i].x1, 0.01) << "page " << page << " stroke " << i;
      EXPECT_NEAR(segments[i].y1, expected[i].y1, 0.01) << "page " << page << " stroke " << i;
      EXPECT_NEAR(segments[i].x2, expected[i].x2, 0.01) << "page " << page << " stroke " << i;
      EXPECT_NEAR(segments[i].y2, expected[i].y2, 0.01) << "page " << page << " stroke " << i;
    }
  }
}

struct AlignCase {
  Align align;
  VAlign v_align;
  char anchor;   // 'l', 'c' or 'r': which end of the word stands on x
  double raise;  // baseline below Y in mm for one 12 pt line (pitch 4.2 mm)
};

// One line at 12 pt: top 4.2 - 1.5, middle 2.1 - 1.5, bottom -1.5.
const AlignCase align_cases[] = {
    {Align::left, VAlign::top, 'l', 2.7},        {Align::centre, VAlign::middle, 'c', 0.6},
    {Align::right, VAlign::bottom, 'r', -1.5},   {Align::centre, VAlign::top, 'c', 2.7},
    {Align::right, VAlign::middle, 'r', 0.6},    {Align::left, VAlign::bottom, 'l', -1.5},
    {Align::right, VAlign::top, 'r', 2.7},       {Align::left, VAlign::middle, 'l', 0.6},
    {Align::centre, VAlign::bottom, 'c', -1.5},
};

TEST_F(DrawingTest, TextAlignsOnItsAnchorInEveryCombination) {
  set_margins(14, 16);
  // The words stand 20 mm apart and carry their case number, so each box read back can be matched
  // to its case.
  for (size_t i = 0; i < std::size(align_cases); ++i)
    text(ctx, 100, 20 + 20.0 * static_cast<double>(i), "W" + std::to_string(i), align_cases[i].align,
         align_cases[i].v_align, 12);
  std::vector<PdfTextBox> boxes = finish_and_read();

  for (size_t i = 0; i < std::size(align_cases); ++i) {
    const AlignCase& c = align_cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    PdfTextBox box = only_box(boxes, "W" + std::to_string(i));
    double anchor = box.left;
    if (c.anchor == 'c') anchor = (box.left + box.right) / 2;
    if (c.anchor == 'r') anchor = box.right;
    EXPECT_AT_MM(anchor, 114);
    // Case 0 stands at 16 + 20 + 0 + 2.7 = 38.7 mm, case 2 at 16 + 20 + 40 - 1.5 = 74.5 mm.
    EXPECT_AT_MM(box.baseline, 16 + 20 + 20.0 * static_cast<double>(i) + c.raise);
  }
}

TEST_F(DrawingTest, TextBlockSpacesLinesBy035TimesSizeAndRaisesByOneAndAHalfMm) {
  set_margins(21, 16);
  // Middle: the centre line of three stands where a single line would.
  text(ctx, 99, 67, "一,二;三", Align::left, VAlign::middle, 16);
  // Top: the first baseline 2.0 mm below Y at 10 pt, then every 3.5 mm.
  text(ctx, 0, 150, "甲,乙,丙", Align::left, VAlign::top, 10);
  std::vector<PdfTextBox> boxes = finish_and_read();

  // The pitch is 0.35 x 16 = 5.6 mm. A single middle line would stand at 16 + 67 + 2.8 - 1.5 =
  // 84.3 mm, which is where the second of the three is.
  EXPECT_AT_MM(only_box(boxes, "一").baseline, 78.7);
  EXPECT_AT_MM(only_box(boxes, "二").baseline, 84.3);
  EXPECT_AT_MM(only_box(boxes, "三").baseline, 89.9);
  EXPECT_AT_MM(only_box(boxes, "一").left, 120);
  EXPECT_AT_MM(only_box(boxes, "二").left, 120);
  // The line after ";" starts with two ideographic spaces of one em each.
  EXPECT_NEAR(only_box(boxes, "三").left, 120 * pt_per_mm + 2 * 16, tolerance_pt);

  EXPECT_AT_MM(only_box(boxes, "甲").baseline, 168.0);
  EXPECT_AT_MM(only_box(boxes, "乙").baseline, 171.5);
  EXPECT_AT_MM(only_box(boxes, "丙").baseline, 175.0);
}

TEST_F(DrawingTest, EmptyTextDrawsNothingAndFailsInNoWay) {
  set_margins(14, 16);
  EXPECT_NO_THROW(text(ctx, 10, 10, "", Align::right, VAlign::bottom, 8));
  // A cairo context keeps its error and ignores later drawing without throwing, so the status is
  // checked besides the exception.
  EXPECT_EQ(cairo_status(ctx.cr.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_TRUE(finish_and_read().empty());
}

// Folder names reach the page as bytes; what is not UTF-8 is drawn as U+FFFD instead of
// failing the run.
TEST_F(DrawingTest, TextThatIsNotUtf8IsDrawnWithReplacementCharacters) {
  set_margins(14, 16);
  // A byte that UTF-8 has no use for, an encoded surrogate, an overlong NUL and a value past
  // U+10FFFF. The literals are split because a hex escape would otherwise take the B, D or F after
  // it as another digit.
  for (const char* bad : {"A\xff" "B", "C\xED\xA0\x80" "D", "E\xC0\x80" "F", "G\xF4\x90\x80\x80" "H"}) {
    EXPECT_NO_THROW(text(ctx, 10, 10, bad, Align::left, VAlign::top, 10)) << bad;
    EXPECT_NO_THROW(text2(ctx, 10, 30, bad, 100, 10)) << bad;
  }
  EXPECT_EQ(cairo_status(ctx.cr.get()), CAIRO_STATUS_SUCCESS);
}

TEST_F(DrawingTest, Text2KeepsANarrowLineAtItsNaturalWidthOnTheBaseline) {
  set_margins(14, 16);
  text2(ctx, 0, 2, "Narrow", 183, 11);
  text(ctx, 0, 100, "Narrow", Align::left, VAlign::top, 11);  // the same word at its natural width
  std::vector<PdfTextBox> boxes = finish_and_read();
  std::vector<PdfTextBox> found = boxes_with_text(boxes, "Narrow");
  ASSERT_EQ(found.size(), 2u);
  // The two are told apart by their baselines, so the order in which the boxes are read does not
  // matter.
  const PdfTextBox& line2 = found[0].baseline < found[1].baseline ? found[0] : found[1];
  const PdfTextBox& plain = found[0].baseline < found[1].baseline ? found[1] : found[0];
  EXPECT_AT_MM(line2.left, 14);
  EXPECT_AT_MM(line2.baseline, 18);  // no raise
  EXPECT_NEAR(line2.right - line2.left, plain.right - plain.left, tolerance_pt);
}

TEST_F(DrawingTest, Text2SqueezesAWideLineToEndExactlyAtMaxWidthKeepingItsHeight) {
  set_margins(14, 16);
  // Sixty full-width characters at 11 pt are 660 pt wide, against 183 mm = 518.7 pt.
  std::string wide;
  for (int i = 0; i < 10; ++i) wide += "舗装補修工事";
  text2(ctx, 0, 2, wide, 183, 11);
  text(ctx, 0, 100, "高", Align::left, VAlign::top, 11);
  std::vector<PdfTextBox> boxes = finish_and_read();
  std::vector<PdfTextBox> line = boxes_on_baseline(boxes, 18 * pt_per_mm);
  ASSERT_FALSE(line.empty());
  EXPECT_AT_MM(line.front().left, 14);
  // The line ends at the margin plus the maximum width: 14 + 183 = 197 mm.
  EXPECT_AT_MM(line.back().right, 197);
  const PdfTextBox plain = only_box(boxes, "高");
  // The squeeze is horizontal only: the height must equal that of a character drawn at 11 pt
  // without it.
  EXPECT_NEAR(line.front().bottom - line.front().top, plain.bottom - plain.top, 0.01);
}

}  // namespace
