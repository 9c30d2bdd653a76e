/*
 * Checks the layout that turns marked-up text, an anchor point, an optional box and a font size
 * limit into a final size and placed lines. The table tests send each row through expect_layout,
 * which lays the text out once and compares the size, then each line's text and position. Two
 * further tests look at the size alone, to a tighter tolerance, and at the helper that moves
 * leading spaces to the end. Widths are counted in units of the font size: a full-width character
 * is 1, a half-width one 0.5.
 */
#include "photo/img_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LayoutCase {
  const char* name;
  std::string text;
  // x, y is the anchor that the alignments refer to; a w or h of 0 sets no limit.
  double x, y, w, h;
  Align align;
  VAlign v_align;
  // The upper limit that goes in; `size` is what the box leaves of it.
  double fontsize;
  double size;
  std::vector<TextLine> lines;
};

void expect_layout(const LayoutCase& c) {
  SCOPED_TRACE(c.name);
  TextLayout got = layout_img_text(c.text, c.x, c.y, c.w, c.h, c.align, c.v_align, c.fontsize);
  EXPECT_NEAR(got.size, c.size, 1e-9);
  // A wrong count has to stop here, as the loop indexes got.lines by the expected count. The
  // return leaves only this helper, so later cases still run.
  ASSERT_EQ(got.lines.size(), c.lines.size());
  for (size_t i = 0; i < c.lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_EQ(got.lines[i].text, c.lines[i].text);
    EXPECT_NEAR(got.lines[i].ax, c.lines[i].ax, 1e-9);
    EXPECT_NEAR(got.lines[i].ay, c.lines[i].ay, 1e-9);
  }
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// The caption row by hand: 4 units at 28 are 112 wide, so the centred line starts at 71.5 - 56 =
// 15.5, and 38 - 14 gives 24. The right-aligned row counts its two trailing spaces: 3 units are
// 84, and 519 - 84 = 435.
TEST(ImgTextLayout, BoardTextsLandWhereTheBoardExpectsThem) {
  const std::vector<LayoutCase> cases = {
      {"caption is 4 units, held at 28", "工事名称", 71.5, 38, 121, 54, Align::centre, VAlign::middle, 28, 28,
       {{"工事名称", 15.5, 24}}},
      {"ideographic spaces count full width", "工　　種", 71.5, 84, 121, 36, Align::centre, VAlign::middle, 28, 28,
       {{"工　　種", 15.5, 70}}},
      {"20 wide characters shrink to the value cell", repeat("工", 20), 133, 38, 396, 54, Align::left,
       VAlign::middle, 28, 19.8, {{repeat("工", 20), 133, 28.1}}},
      {"centred content drops the indent", ";基礎;配筋", 270, 253, 518, 226, Align::centre, VAlign::middle, 28, 28,
       {{"", 270, 211}, {"基礎", 242, 239}, {"配筋", 242, 267}}},
      {"left content indents by two spaces", ";基礎;配筋", 21, 253, 498, 206, Align::left, VAlign::middle, 28, 28,
       {{"", 21, 211}, {"  基礎", 21, 239}, {"  配筋", 21, 267}}},
      {"right content pads after the text", ";基礎;配筋", 519, 253, 498, 206, Align::right, VAlign::middle, 28, 28,
       {{"", 519, 211}, {"基礎  ", 435, 239}, {"配筋  ", 435, 267}}},
  };
  for (const auto& c : cases) expect_layout(c);
}

TEST(ImgTextLayout, LineMarkupAndAlignmentCodes) {
  const std::vector<LayoutCase> cases = {
      {"empty text is one empty line", "", 10, 20, 0, 0, Align::left, VAlign::top, 30, 30, {{"", 10, 20}}},
      {"comma breaks without indent", "a,b;c", 0, 0, 0, 0, Align::left, VAlign::top, 10, 10,
       {{"a", 0, 0}, {"b", 0, 10}, {"  c", 0, 20}}},
      {"right moves the text's own leading spaces too", "  x;y", 100, 0, 0, 0, Align::right, VAlign::top, 10, 10,
       {{"x  ", 85, 0}, {"y  ", 85, 10}}},
      {"centre keeps spaces that are not markup", " x", 100, 0, 0, 0, Align::centre, VAlign::top, 10, 10,
       {{" x", 95, 0}}},
      {"centre removes every ;, also of empty lines", ";a;;b", 7, 0, 0, 0, Align::centre, VAlign::top, 10,
       10, {{"", 7, 0}, {"a", 4.5, 10}, {"", 7, 20}, {"b", 4.5, 30}}},
      {"bottom puts the block above y", "あ,い", 0, 100, 0, 0, Align::left, VAlign::bottom, 10, 10,
       {{"あ", 0, 80}, {"い", 0, 90}}},
      {"middle centres the block on y", "あ,い", 0, 100, 0, 0, Align::left, VAlign::middle, 10, 10,
       {{"あ", 0, 90}, {"い", 0, 100}}},
      {"ambiguous width counts half", "※①", 50, 0, 0, 0, Align::centre, VAlign::top, 10, 10, {{"※①", 45, 0}}},
      {"bytes that are not UTF-8 become U+FFFD", "\xED\xA0\x80" "a", 0, 0, 0, 0, Align::left, VAlign::top, 10, 10,
       {{"\uFFFD\uFFFD\uFFFD" "a", 0, 0}}},
  };
  for (const auto& c : cases) expect_layout(c);
}

// The size is the smallest of fontsize, w / widest line and h / line count. For "あいう,え" in 60 x 30
// these are 30, 20 and 15, so 15 holds.
TEST(ImgTextLayout, SizeIsLimitedByWidthAndHeightButNeverRounded) {
  struct SizeCase {
    std::string text;
    double w, h, fontsize, size;
  } cases[] = {
      {"あいう", 0, 0, 30, 30},          // no limits
      {"あいう", 100, 0, 30, 30},        // 33.3 per unit is above the limit
      {"あいう", 50, 0, 30, 50.0 / 3},   // width wins, fractional
      {"あいう", 0, 20, 30, 20},         // one line, height wins
      {"あ,い,う", 0, 50, 30, 50.0 / 3},  // height ÷ lines
      {"あいう,え", 60, 30, 30, 15},     // both limits, the smaller holds
      {"", 10, 0, 30, 30},              // nothing to measure: the width sets no limit
      {",", 0, 40, 30, 20},             // empty lines count toward the height limit
  };
  for (const auto& c : cases)
    EXPECT_NEAR(layout_img_text(c.text, 0, 0, c.w, c.h, Align::left, VAlign::top, c.fontsize).size, c.size, 1e-12)
        << c.text << " w " << c.w << " h " << c.h;
}

// The first character that is not an ASCII space ends the run, an ideographic space included; a
// string of nothing but spaces comes back unchanged.
TEST(ShiftLeftSpacesToRight, MovesOnlyLeadingAsciiSpaces) {
  const std::pair<std::string, std::string> cases[] = {
      {"  ab", "ab  "},          {"ab", "ab"},
      {"", ""},                  {"   ", "   "},
      {"a  b ", "a  b "},        {"\u3000 a", "\u3000 a"},
      {" \u3000a", "\u3000a "},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(shift_left_spaces_to_right(in), out) << in;
}
