/*
 * Runs format_text_by_width over a table of inputs and compares the result, a string whose lines
 * are joined by commas, with the expected text. One test is generated per table row and named
 * after the row's description, and a last test sends a whole memo through the same function. A row
 * holds its own inputs and nothing is shared between tests, so rows can be added or moved freely
 * as long as their names stay distinct.
 */
#include "ledger/line_break.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// One row of the table. The description also becomes the test's name, col limits the byte width of
// a line, row limits the number of lines, and ind asks for an indent on lines that wrapping opens.
struct BreakCase {
  const char* what;
  std::string text;
  int col;
  int row;
  bool ind;
  std::string expected;
};

// At 2 columns a character, 23 of them fill 46 of 48 columns and leave room for exactly "AB"; 24
// fill the line. Both strings must stand above the table, which is initialised from them.
const std::string a23 = repeat("あ", 23);
const std::string a24 = repeat("あ", 24);

// In ";abc" with col 3 the semicolon closes an empty line and opens one with two spaces, leaving a
// single column for "a"; "bc" then wraps without an indent because ind is false.
const BreakCase break_cases[] = {
    // Limits that leave nothing.
    {"col below 2", "abc", 1, 6, false, ""},
    {"row 0", "abc", 48, 0, false, ""},
    {"negative row", "abc", 48, -1, false, ""},
    {"empty text", "", 48, 6, false, ""},
    {"a comma alone is one empty line", ",", 48, 6, false, ""},
    {"two commas are two empty lines", ",,", 48, 6, false, ","},

    // Wrapping by byte width.
    {"wide character stops the line at 47",
     "市道1号線（北区本町二丁目～南区中央一丁目）舗装補修工事及び付帯工", 48, 6, false,
     "市道1号線（北区本町二丁目～南区中央一丁目）舗装,補修工事及び付帯工"},
    {"a line may fill col exactly", a23 + "AB", 48, 6, false, a23 + "AB"},
    {"one byte past col opens a line", a23 + "ABC", 48, 6, false, a23 + "AB,C"},
    {"wrapping past row cuts the rest", repeat("あ", 168), 48, 6, false,
     a24 + "," + a24 + "," + a24 + "," + a24 + "," + a24 + "," + a24},
    {"wrapping cuts at a small row too", "aaaaaaaaaaaa", 4, 2, false, "aaaa,aaaa"},

    // Explicit breaks and the row limit.
    {"empty line between breaks", "市道1号線舗装補修工事,,舗装工", 48, 6, false,
     "市道1号線舗装補修工事,,舗装工"},
    {"six lines come back", "1,2,3,4,5,6", 48, 6, false, "1,2,3,4,5,6"},
    {"a seventh line drops everything", "1,2,3,4,5,6,7", 48, 6, false, ""},
    {"a comma after the sixth line drops everything", "1,2,3,4,5,6,", 48, 6, false, ""},
    {"a semicolon after the last line drops everything", "1,2;", 48, 2, false, ""},
    {"trailing comma adds no line", "ab,", 48, 6, false, "ab"},
    {"trailing semicolon adds a line of two spaces", "ab;", 48, 6, false, "ab,  "},
    {"semicolon indents by two spaces", "a;b", 48, 6, false, "a,  b"},
    {"the indent counts 2 toward col", ";abc", 3, 6, false, ",  a,bc"},

    // Continuation indent.
    {"indented continuation", "ab;cd", 3, 6, true, "ab,  c,  d"},
    {"no indent where it cannot fit", "aaaあ", 3, 6, true, "aaa,あ"},
    {"indent where it just fits", "aaaaあ", 4, 6, true, "aaaa,  あ"},
    {"no indent without ind", "aaaaa", 4, 6, false, "aaaa,a"},

    // Byte widths: 1 for ASCII, yen, overline and half-width katakana; 2 for the rest.
    {"yen sign is 1 wide", "¥¥¥¥¥", 4, 6, false, "¥¥¥¥,¥"},
    {"overline is 1 wide", "‾‾‾‾‾", 4, 6, false, "‾‾‾‾,‾"},
    {"half-width katakana is 1 wide", "ｱｲｳｴｵ", 4, 6, false, "ｱｲｳｴ,ｵ"},
    {"half-width punctuation is 1 wide", "｡｢｣､･", 4, 6, false, "｡｢｣､,･"},
    {"ideographic space is 2 wide", "　　　", 4, 6, false, "　　,　"},
    {"full-width comma is 2 wide and no break", "ab，cd", 4, 6, false, "ab，,cd"},
    {"full-width tilde is 2 wide", "～～～", 4, 6, false, "～～,～"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BreakCase.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.what; }

// GoogleTest accepts ASCII letters, digits and underscores here and needs distinct names: "row 0"
// becomes "row_0", so two descriptions must not differ in punctuation alone.
std::string case_name(const testing::TestParamInfo<BreakCase>& info) {
  std::string name;
  for (const char* p = info.param.what; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

class FormatTextByWidth : public testing::TestWithParam<BreakCase> {};

TEST_P(FormatTextByWidth, BreaksAsExpected) {
  const BreakCase& c = GetParam();
  EXPECT_EQ(format_text_by_width(c.text, c.col, c.row, c.ind), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatTextByWidth, testing::ValuesIn(break_cases), case_name);

// The seventh line is exactly 40 wide: 2 for the indent, 34 for 17 wide characters and 4 for
// "As20". The next character therefore opens the eighth line, indented because ind is true.
TEST(FormatTextByWidthMemo, MemoExampleBreaksIntoEightLines) {
  const std::string memo =
      "[工事名称];市道1号線舗装補修工事,[工　　種];舗装工,[施工内容];表層工;"
      "アスファルト舗装（密粒度As20）敷均し・転圧状況";
  EXPECT_EQ(format_text_by_width(memo, 40, 20, true),
            "[工事名称],  市道1号線舗装補修工事,[工　　種],  舗装工,[施工内容],  表層工,"
            "  アスファルト舗装（密粒度As20）敷均し・,  転圧状況");
}

}  // namespace
