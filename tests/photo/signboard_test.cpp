/*
 * Draws site signboards onto plain grey photos and checks the result pixel by pixel, then checks
 * the text boxes the layout computes before drawing. Since the photo's grey differs from the
 * board's colours, a comparison with an untouched copy shows exactly where the board landed. The
 * requests come from two builders: one without text, for measuring lines and fill, and one with
 * fixed text, for placement, cropping and alignment. Expected positions are written out for a
 * board of 540 x 405 pixels, so a change to the layout's measurements means recalculating them
 * here.
 */
#include "photo/signboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "graphics/ledger_font.h"
#include "photo/signboard_layout.h"

namespace {

// The function-local static looks up and loads the font on the first call and keeps it for the
// rest of the process, so the tests share one instance by reference.
const LedgerFont& test_font() {
  static const LedgerFont font(find_ledger_font());
  return font;
}

// Mid grey: differs from every colour the board uses.
RgbImage grey_photo(int width, int height) {
  // The cast comes first so that the whole product is computed as size_t; a 1440 x 1080 photo
  // takes 4,665,600 bytes, three per pixel.
  return {width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height * 3, 128)};
}

// Rows are packed without padding: in a photo 1440 wide, pixel (1, 2) starts at byte (2 * 1440 +
// 1) * 3 = 8643. Coordinates are not checked, so callers must stay inside the image.
Rgb pixel(const RgbImage& image, int x, int y) {
  const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

// Both ends belong to the box, so 0 to 539 is 540 pixels wide. The equality is what lets an
// optional Box be compared with an expected one.
struct Box {
  int left, top, right, bottom;  // inclusive
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// Returns the smallest box around the pixels that `wanted` accepts, or nullopt when there are
// none, which callers use to tell "no ink" from a box of one pixel.
std::optional<Box> bounds_where(Box within, auto&& wanted) {
  std::optional<Box> found;
  for (int y = within.top; y <= within.bottom; ++y)
    for (int x = within.left; x <= within.right; ++x) {
      if (!wanted(x, y)) continue;
      // The first hit seeds all four edges; the min and max below then only ever widen the box.
      if (!found) found = Box{x, y, x, y};
      found->left = std::min(found->left, x);
      found->right = std::max(found->right, x);
      found->top = std::min(found->top, y);
      found->bottom = std::max(found->bottom, y);
    }
  return found;
}

// The scan covers the size of `after`, so `before` must be at least as large or pixel() would read
// past its data.
std::optional<Box> changed_bounds(const RgbImage& before, const RgbImage& after) {
  return bounds_where({0, 0, after.width - 1, after.height - 1},
                      [&](int x, int y) { return pixel(before, x, y) != pixel(after, x, y); });
}

// Text is the only thing lighter than the board colour inside a cell's lines.
std::optional<Box> ink_bounds(const RgbImage& image, Box cell_interior) {
  // The comparison is strict and looks at red alone, so the untouched grey of 128 does not count
  // as ink. The white lines do count, which is why callers pass boxes that leave them out.
  return bounds_where(cell_interior, [&](int x, int y) { return pixel(image, x, y).r > 128; });
}

// A default request already carries captions, so they are cleared too; otherwise their glyphs
// would interrupt the runs of board colour being compared.
SignboardRequest blank_board(Corner corner) {
  SignboardRequest board;
  board.corner = corner;
  board.caption_kouji_mei = board.caption_kousyu_mei = board.caption_koujibasyo = "";
  return board;
}

SignboardRequest filled_board(Corner corner, Align align) {
  SignboardRequest board;
  board.corner = corner;
  board.align = align;
  board.kouji_mei = "市道１号線舗装工事";
  board.display_kousyu = "舗装工";
  board.kouji_kasyo = "東京都千代田区";
  // The leading separator makes an empty first line, so the two visible words stand on the second
  // and third lines. ContentFollowsTheAlignment relies on this.
  board.sekounaiyou = ";基礎;配筋";
  return board;
}

struct ColourRun {
  int from, to;
  Rgb colour;
};

// Walks one row (or column) of a board drawn at the origin and compares it run by run.
void expect_runs(const RgbImage& image, bool along_row, int at, const std::vector<ColourRun>& runs) {
  for (const ColourRun& run : runs)
    for (int i = run.from; i <= run.to; ++i) {
      // `at` is the fixed coordinate: y when walking a row, x when walking a column.
      Rgb got = along_row ? pixel(image, i, at) : pixel(image, at, i);
      // ASSERT_EQ in a helper returns from the helper only, so a mismatch gives one message per
      // call and the test goes on to the next row or column. Pixels between runs are not looked
      // at, so the lists have to be gapless.
      ASSERT_EQ(got, run.colour) << (along_row ? "row " : "column ") << at << " at " << i;
    }
}

constexpr Rgb K = board_black, W = board_white, B = board_colour;

}  // namespace

TEST(Signboard, NoCornerDrawsNothing) {
  RgbImage photo = grey_photo(1440, 1080);
  const RgbImage before = photo;
  SignboardRequest board = filled_board(Corner::none, Align::centre);
  EXPECT_FALSE(draw_signboard(photo, board, test_font()));
  EXPECT_EQ(photo.rgb, before.rgb);
}

TEST(Signboard, EdgeRingsAndTwoPixelGridLines) {
  RgbImage photo = grey_photo(1440, 1080);
  ASSERT_TRUE(draw_signboard(photo, blank_board(Corner::top_left), test_font()));

  // From the edge inwards come 1 black, 4 white, 5 board and 2 grid pixels. The caption cell is
  // then 120 wide, the divider 2 and the value cell 394; with the mirrored right side this adds up
  // to 540.
  const std::vector<ColourRun> caption_row = {{0, 0, K},       {1, 4, W},       {5, 9, B},
                                        {10, 11, W},     {12, 131, B},    {132, 133, W},
                                        {134, 527, B},   {528, 529, W},   {530, 534, B},
                                        {535, 538, W},   {539, 539, K}};
  // The content cell spans both columns, so the divider at 132-133 is absent here.
  const std::vector<ColourRun> content_row = {{0, 0, K},     {1, 4, W},     {5, 9, B},
                                        {10, 11, W},   {12, 527, B},  {528, 529, W},
                                        {530, 534, B}, {535, 538, W}, {539, 539, K}};
  // The cell heights are 53, 35, 35 and 252; with the 2-pixel lines between them and 12 pixels at
  // either end they make 405.
  const std::vector<ColourRun> column = {{0, 0, K},       {1, 4, W},       {5, 9, B},       {10, 11, W},
                                   {12, 64, B},     {65, 66, W},     {67, 101, B},    {102, 103, W},
                                   {104, 138, B},   {139, 140, W},   {141, 392, B},   {393, 394, W},
                                   {395, 399, B},   {400, 403, W},   {404, 404, K}};
  expect_runs(photo, true, 0, {{0, 539, K}});
  expect_runs(photo, true, 2, {{0, 0, K}, {1, 538, W}, {539, 539, K}});
  expect_runs(photo, true, 7, {{0, 0, K}, {1, 4, W}, {5, 534, B}, {535, 538, W}, {539, 539, K}});
  for (int row : {40, 84, 121}) expect_runs(photo, true, row, caption_row);
  for (int row : {200, 300, 392}) expect_runs(photo, true, row, content_row);
  expect_runs(photo, true, 404, {{0, 539, K}});
  // 12 and 527 are the outermost columns inside the grid; none of the four falls on the divider,
  // where the run would be white throughout.
  for (int col : {12, 70, 300, 527}) expect_runs(photo, false, col, column);
  // Nothing spills beyond the 540 x 405 board.
  EXPECT_EQ(changed_bounds(grey_photo(1440, 1080), photo), (Box{0, 0, 539, 404}));
}

// The far corners follow from the photo size: 1440 - 540 = 900 and 1080 - 405 = 675.
TEST(Signboard, EachCornerPlacesTheWholeBoardThere) {
  struct {
    Corner corner;
    Box board;
  } cases[] = {
      {Corner::top_left, {0, 0, 539, 404}},
      {Corner::bottom_left, {0, 675, 539, 1079}},
      {Corner::top_right, {900, 0, 1439, 404}},
      {Corner::bottom_right, {900, 675, 1439, 1079}},
  };
  const RgbImage before = grey_photo(1440, 1080);
  for (const auto& c : cases) {
    RgbImage photo = before;
    ASSERT_TRUE(draw_signboard(photo, filled_board(c.corner, Align::centre), test_font()));
    // The text stays on the board: nothing outside it changes.
    EXPECT_EQ(changed_bounds(before, photo), c.board);
    EXPECT_EQ(pixel(photo, c.board.left, c.board.top), K);
    EXPECT_EQ(pixel(photo, c.board.right, c.board.bottom), K);
    EXPECT_EQ(pixel(photo, c.board.left + 1, c.board.top + 1), W);
  }
}

// A board past the photo's edge is the same board with the part beyond the edge cut off.
TEST(Signboard, BoardLargerThanThePhotoIsCutOff) {
  // A photo of exactly the board's size holds the complete board and serves as the reference for
  // the cropped ones.
  RgbImage whole = grey_photo(board_width, board_height);
  ASSERT_TRUE(draw_signboard(whole, filled_board(Corner::top_left, Align::left), test_font()));

  struct {
    int width, height;
    Corner corner;
    // A photo smaller than the board gives a negative origin at the right or bottom: 360 - 405 =
    // -45 and 500 - 540 = -40.
    BoardOrigin origin;
  } cases[] = {
      {1440, 360, Corner::bottom_right, {900, -45}},
      {500, 1440, Corner::top_left, {0, 0}},
      {500, 360, Corner::top_right, {-40, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_EQ(board_origin(c.corner, c.width, c.height), c.origin);
    RgbImage photo = grey_photo(c.width, c.height);
    ASSERT_TRUE(draw_signboard(photo, filled_board(c.corner, Align::left), test_font()));
    int differing = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // Translates a photo pixel to the board: with an origin of x = -40, photo column 0 must
        // show board column 40.
        const int bx = x - c.origin.x, by = y - c.origin.y;
        const bool on_board = bx >= 0 && by >= 0 && bx < board_width && by < board_height;
        const Rgb expected = on_board ? pixel(whole, bx, by) : Rgb{128, 128, 128};
        // Mismatches are counted rather than asserted one by one, so a shifted board reports a
        // single number and not thousands of failures.
        differing += pixel(photo, x, y) != expected;
      }
    EXPECT_EQ(differing, 0);
  }
}

TEST(Signboard, EveryTextInksItsOwnCell) {
  RgbImage photo = grey_photo(1440, 1080);
  ASSERT_TRUE(draw_signboard(photo, filled_board(Corner::top_left, Align::centre), test_font()));
  // Interiors of the cells, inside their 2-pixel lines.
  const Box cells[] = {{12, 12, 131, 64},  {12, 67, 131, 101},  {12, 104, 131, 138},
                       {134, 12, 527, 64}, {134, 67, 527, 101}, {134, 104, 527, 138},
                       {12, 141, 527, 392}};
  for (const Box& cell : cells) EXPECT_TRUE(ink_bounds(photo, cell).has_value()) << cell;
  // The board's rings and the band of board colour carry no text.
  EXPECT_FALSE(ink_bounds(photo, {5, 5, 534, 9}).has_value());
  // This is the band between the grid's bottom line (393-394) and the white ring (400-403); the
  // check above covers the matching band at the top.
  EXPECT_FALSE(ink_bounds(photo, {5, 395, 534, 399}).has_value());
}

// The content's two visible lines span 56 pixels from the top of the second line (239); their
// horizontal span depends on the alignment. Ink may begin a little inside the em box.
TEST(Signboard, ContentFollowsTheAlignment) {
  struct {
    Align align;
    // Two characters of 28 pixels are 56 wide: centred on 270 they run from 242 to 298. The other
    // two start 28 pixels in from the anchors 21 and 519, giving 49 and 491.
    double left, right;  // em box of the visible characters
  } cases[] = {
      {Align::centre, 242, 298},
      {Align::left, 49, 105},
      {Align::right, 435, 491},
  };
  const Box content{12, 141, 527, 392};
  for (const auto& c : cases) {
    RgbImage photo = grey_photo(1440, 1080);
    ASSERT_TRUE(draw_signboard(photo, filled_board(Corner::top_left, c.align), test_font()));
    auto ink = ink_bounds(photo, content);
    ASSERT_TRUE(ink.has_value());
    SCOPED_TRACE(::testing::Message() << "ink " << *ink);
    EXPECT_GE(ink->left, c.left - 1);
    EXPECT_LE(ink->left, c.left + 4);
    EXPECT_LE(ink->right, c.right + 1);
    EXPECT_GE(ink->right, c.right - 4);
    // Three lines of 28 are 84 high; centred on y = 253 they start at 211, so the second starts at
    // 239.
    EXPECT_GE(ink->top, 239 - 1);
    EXPECT_LE(ink->top, 239 + 4);
    EXPECT_LE(ink->bottom, 239 + 56 + 1);
  }
}

// The separators are treated differently per field: the name and the place drop them, the work
// type turns them into spaces, and the content keeps them but loses ordinary and ideographic
// spaces at both ends.
TEST(SignboardTexts, ValuesLoseTheirMarkupAndTheContentIsTrimmed) {
  SignboardRequest board = filled_board(Corner::top_left, Align::centre);
  board.kouji_mei = "市道;1号,線";
  board.display_kousyu = "舗装;工,A";
  board.kouji_kasyo = ",東京;都";
  board.sekounaiyou = "\u3000 ;基礎,配筋 \u3000";
  const auto texts = signboard_texts(board);
  // The order is fixed: three captions, their three values, then the content, which the next test
  // fetches with back().
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[0].text, "工事名称");
  EXPECT_EQ(texts[1].text, "工　　種");
  EXPECT_EQ(texts[2].text, "工事場所");
  EXPECT_EQ(texts[3].text, "市道1号線");
  EXPECT_EQ(texts[4].text, "舗装 工 A");
  EXPECT_EQ(texts[5].text, "東京都");
  EXPECT_EQ(texts[6].text, ";基礎,配筋");
  for (const auto& t : texts) {
    EXPECT_EQ(t.fontsize, 28);
    EXPECT_EQ(t.v_align, VAlign::middle);
  }
}

TEST(SignboardTexts, AlignmentChoosesTheContentRow) {
  struct {
    Align align;
    double x, y, w, h;
    Align text_align;
  } cases[] = {
      {Align::centre, 270, 253, 518, 226, Align::centre},
      {Align::left, 21, 253, 498, 206, Align::left},
      {Align::right, 519, 253, 498, 206, Align::right},
  };
  for (const auto& c : cases) {
    const BoardText content = signboard_texts(filled_board(Corner::top_left, c.align)).back();
    EXPECT_EQ(content.align, c.text_align);
    EXPECT_EQ(content.x, c.x);
    EXPECT_EQ(content.y, c.y);
    EXPECT_EQ(content.w, c.w);
    EXPECT_EQ(content.h, c.h);
  }
}
