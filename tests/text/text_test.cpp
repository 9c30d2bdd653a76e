/*
 * Checks text helpers against fixed inputs: Shift_JIS widths, Unicode composition, trimming,
 * decimal rounding, UTF-8 decoding and the rules for file and folder names. Where a test loops
 * over a table, its expectations are non-fatal, so a wrong row is reported with its input or
 * expected text and the later rows still run. The tests share no state and may run in any order.
 * Many rows sit on either side of a limit, so both neighbours must be kept when a row is changed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "text/decimal.h"
#include "text/file_names.h"
#include "text/unicode.h"
#include "text/utf8.h"

// Half-width katakana (U+FF61 to U+FF9F), the yen sign and the overline take one byte. Characters
// that Shift_JIS cannot hold, such as é and the emoji, count as two.
TEST(ShiftJisWidth, OneByteAndTwoByteCharacters) {
  struct Case {
    char32_t c;
    int width;
  } cases[] = {
      {U'A', 1},      {U'\u0000', 1}, {U'\u007F', 1}, {U'\u00A5', 1}, {U'\u203E', 1},
      {U'\uFF61', 1}, {U'\uFF76', 1}, {U'\uFF9F', 1}, {U'\u3000', 2}, {U'\uFF0C', 2},
      {U'\uFF5E', 2}, {U'あ', 2},     {U'\u00E9', 2}, {U'\U0001F600', 2},
  };
  for (const auto& c : cases) EXPECT_EQ(sjis_byte_width(c.c), c.width) << std::hex << static_cast<unsigned>(c.c);
}

TEST(Nfc, DecomposedTextIsComposedAndOtherTextKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"\u30AB\u3099", "\u30AC"},                    // カ + combining voiced mark, as macOS writes names
      {"\u30CF\u309A\u30A4\u30D5\u309A", "パイプ"},  // semi-voiced marks
      {"\u3072\u3099", "び"},
      {"e\u0301", "\u00E9"},
      {"\u30A2\u3099", "\u30A2\u3099"},  // ア has no voiced form: stays as it is
      {"\u309B", "\u309B"},              // the spacing mark is no combining mark
      {"基礎ガ", "基礎ガ"},
      {"ascii", "ascii"},
      {"", ""},
      {std::string("\xff") + "\u30AB\u3099", std::string("\xff") + "\u30AB\u3099"},  // not UTF-8: left as it is
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(nfc(in), out) << out;
}

// Each full or wide character adds 1 and each other one 0.5: two ASCII blanks and two kanji give 2
// * 0.5 + 2 = 3.
TEST(LenW, FullAndWideCountOneOthersHalf) {
  EXPECT_DOUBLE_EQ(len_w("工事名称"), 4);
  EXPECT_DOUBLE_EQ(len_w("工　　種"), 4);
  EXPECT_DOUBLE_EQ(len_w("  基礎"), 3);
  EXPECT_DOUBLE_EQ(len_w("※①"), 1);  // ambiguous width counts half
  EXPECT_DOUBLE_EQ(len_w("ｱ"), 0.5);
  EXPECT_DOUBLE_EQ(len_w(""), 0);
}

TEST(TrimUnicode, RemovesIdeographicAndAsciiSpace) {
  EXPECT_EQ(trim_unicode(" \u3000基礎 \t\n"), "基礎");
  EXPECT_EQ(trim_unicode("\u3000"), "");
  EXPECT_EQ(trim_unicode("a b"), "a b");
}

// The double nearest 1.005 lies slightly below it, so rounding the binary value would give 1.00;
// rounding its decimal text gives 1.01. Ties go away from zero, as -2.5 to -3 shows. (100.0 / 232)
// * 145 is 62.5 on paper, but the expected 62 rests on the double product falling just short of
// it.
TEST(RoundHalfUp, DecimalTextIsRoundedNotTheBinaryValue) {
  struct Case {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {12.5, 0, "13"},   {2.5, 0, "3"},    {1.25, 0, "1"},         {62.49999999999999, 0, "62"},
      {1.005, 2, "1.01"}, {2.675, 2, "2.68"}, {100.0, 0, "100"},     {33.333333333333336, 1, "33.3"},
      {99.95, 1, "100.0"}, {0.0, 0, "0"},  {(100.0 / 232) * 145, 0, "62"}, {(100.0 / 8) * 1, 0, "13"},
      {-2.5, 0, "-3"},
  };
  for (const auto& c : cases) EXPECT_EQ(round_half_up(c.value, c.digits), c.text) << c.value;
}

TEST(RoundHalfUp, NonFiniteValuesFailWithInvalidInput) {
  try {
    round_half_up(1.0 / 0.0);
    // Reached only when nothing was thrown.
    FAIL();
  } catch (const std::invalid_argument& e) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(e.what()).rfind("Invalid input: ", 0), 0u);
  }
}

TEST(Utf8, RoundTripsJapanese) {
  std::string s = "工事写真台帳(現場A)\u3000😀";
  EXPECT_EQ(u32_to_utf8(utf8_to_u32(s)), s);
  EXPECT_EQ(utf8_to_u32("\xff").front(), U'\uFFFD');
}

TEST(Utf8, SequencesThatAreNotUtf8DecodeToOneReplacementPerByte) {
  // The last two rows are valid and guard the other side of the limits: U+10FFFF is the highest
  // code point, and U+E000 is the first one after the surrogates. An encoded U+FFFD must also
  // decode to itself once, not to three replacements.
  const std::pair<std::string, std::u32string> cases[] = {
      {"a\xED\xA0\x80z", U"a\uFFFD\uFFFD\uFFFDz"},          // a UTF-16 surrogate
      {"a\xC0\x80z", U"a\uFFFD\uFFFDz"},                   // overlong NUL
      {"a\xE0\x80\x80z", U"a\uFFFD\uFFFD\uFFFDz"},          // overlong three-byte form
      {"a\xF0\x80\x80\x80z", U"a\uFFFD\uFFFD\uFFFD\uFFFDz"},  // overlong four-byte form
      {"a\xF4\x90\x80\x80z", U"a\uFFFD\uFFFD\uFFFD\uFFFDz"},  // past U+10FFFF
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"\xEF\xBF\xBD\xEE\x80\x80", U"\uFFFD\uE000"},
  };
  for (const auto& [in, out] : cases) EXPECT_TRUE(utf8_to_u32(in) == out) << in;
}

TEST(SafeFileNamePart, SeparatorsAndReservedCharactersBecomeUnderscore) {
  EXPECT_EQ(safe_file_name_part("a/b\\c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j");
  // The explicit length keeps the NUL inside the string; without it the literal would end after
  // "x".
  EXPECT_EQ(safe_file_name_part(std::string("x\0y", 3)), "x_y");
  EXPECT_EQ(safe_file_name_part("工事写真台帳"), "工事写真台帳");
}

TEST(PlainFolderName, OnlyANameOfOneEntryOfItsFolder) {
  for (const char* name : {"01_基礎", "_写真", "a.b", "...", " ", "工種 1"}) EXPECT_TRUE(is_plain_folder_name(name)) << name;
  for (const char* name : {"", ".", "..", "../外", "a/b", "/abs", "a\\b", "01_基礎/"})
    EXPECT_FALSE(is_plain_folder_name(name)) << name;
  EXPECT_TRUE(is_plain_folder_name("a:b", false));
  EXPECT_FALSE(is_plain_folder_name("C:x", true));  // a drive-relative path on Windows
  EXPECT_FALSE(is_plain_folder_name(std::string("a\0b", 3)));
}

// 255 bytes on POSIX file systems, 255 UTF-16 units on Windows.
TEST(FileNameLength, FitsUpTo255BytesOrUtf16Units) {
  // 現 takes three bytes in UTF-8 but one UTF-16 unit, while 😀 takes four bytes and two units. So
  // 86 of the first are 258 bytes yet 86 units, and fit only on Windows.
  struct Case {
    std::string name;
    bool posix, windows;
  } cases[] = {
      {std::string(255, 'n'), true, true},
      {std::string(256, 'n'), false, false},
      {[] { std::string s; for (int i = 0; i < 85; ++i) s += "現"; return s; }(), true, true},    // 255 bytes
      {[] { std::string s; for (int i = 0; i < 86; ++i) s += "現"; return s; }(), false, true},   // 258 bytes
      {[] { std::string s; for (int i = 0; i < 127; ++i) s += "😀"; return s + "n"; }(), false, true},  // 255 units
      {[] { std::string s; for (int i = 0; i < 128; ++i) s += "😀"; return s; }(), false, false},       // 256 units
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name_fits_file_system(c.name, false), c.posix) << c.name.size();
    EXPECT_EQ(name_fits_file_system(c.name, true), c.windows) << c.name.size();
  }
}
