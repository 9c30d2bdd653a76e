/*
 * Checks which characters a delivery may contain and how they become bytes of code page 932.
 * is_delivery_character decides on one code point, first_refused_character looks through a whole
 * text, and encode_cp932 turns a text into bytes or throws. The tests hold these to one rule: what
 * is refused in the one is refused in the others, and characters that fold to the same bytes are
 * allowed in both spellings.
 */
#include "delivery/delivery_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace {

// One code point with its verdict; the reason is printed when the verdict differs, since many of
// these characters look alike.
struct CharacterCase {
  char32_t c;
  bool allowed;
  const char* why;
};

}  // namespace

TEST(DeliveryText, CharactersOfJisX0208RowsAndPrintableAsciiOnly) {
  const CharacterCase cases[] = {
      {U'A', true, "ASCII letter"},
      {U' ', true, "ASCII blank"},
      {U'~', true, "ASCII tilde"},
      {U'&', true, "escaped in XML, allowed as text"},
      {U'\t', false, "control character"},
      {U'\n', false, "line break"},
      {0x7F, false, "DEL"},
      {U'あ', true, "hiragana, row 4"},
      {U'工', true, "kanji level 1"},
      {U'鰐', true, "kanji level 2, lead 0xE0-0xEA"},
      {U'　', true, "ideographic space, lead 0x81"},
      {U'〜', true, "WAVE DASH folds to 0x8160"},
      {U'～', true, "FULLWIDTH TILDE, 0x8160"},
      {U'−', true, "MINUS SIGN folds to 0x817C"},
      {U'‖', true, "DOUBLE VERTICAL LINE folds to 0x8161"},
      {U'¢', true, "CENT SIGN folds to 0x8191"},
      {U'£', true, "POUND SIGN folds to 0x8192"},
      {U'¬', true, "NOT SIGN folds to 0x81CA"},
      {U'—', true, "EM DASH folds to 0x815C"},
      {U'―', true, "HORIZONTAL BAR, 0x815C"},
      {0x3099, false, "combining voiced mark (composed before the check)"},
      {U'①', false, "NEC row 13 (0x8740)"},
      {U'㈱', false, "NEC row 13 (0x878A)"},
      {U'Ⅲ', false, "NEC row 13 (0x8756)"},
      {U'髙', false, "IBM extension (0xFBFC)"},
      {U'纊', false, "IBM extension (0xFA5C)"},
      {U'ｱ', false, "half-width kana (single byte)"},
      {0xE000, false, "user area (0xF040)"},
      {U'😀', false, "outside code page 932"},
      {U'é', false, "not in code page 932"},
      {0xFFFD, false, "replacement of invalid UTF-8"},
  };
  for (const CharacterCase& c : cases) EXPECT_EQ(is_delivery_character(c.c), c.allowed) << c.why;
}

TEST(DeliveryText, TheSevenPairsGoToTheSameBytes) {
  // The first of each pair is the character of the JIS mapping, the second the one that code page
  // 932 itself uses for the same two bytes.
  const std::pair<char32_t, char32_t> pairs[] = {
      {0x301C, 0xFF5E}, {0x2212, 0xFF0D}, {0x2016, 0x2225}, {0x00A2, 0xFFE0},
      {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x2014, 0x2015},
  };
  const char* bytes[] = {"\x81\x60", "\x81\x7C", "\x81\x61", "\x81\x91", "\x81\x92", "\x81\xCA", "\x81\x5C"};
  for (std::size_t i = 0; i < std::size(pairs); ++i) {
    EXPECT_EQ(cp932_bytes(pairs[i].first), std::string(bytes[i])) << i;
    EXPECT_EQ(cp932_bytes(pairs[i].second), std::string(bytes[i])) << i;
  }
}

TEST(DeliveryText, EncodesToCodePage932AndRefusesNamingTheCharacter) {
  EXPECT_EQ(encode_cp932("P0000001.JPG 工事\r\n"), "P0000001.JPG \x8D\x48\x8E\x96\r\n");
  // WAVE DASH on the left, FULLWIDTH TILDE on the right: both end in 0x81 0x60.
  EXPECT_EQ(encode_cp932("令和6年4月1日〜"), encode_cp932("令和6年4月1日～"));
  // Caught by hand because EXPECT_THROW would not look at the message, which has to name the
  // character: 基 and 礎 pass, ① is U+2460.
  try {
    encode_cp932("基礎①");
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("U+2460"), std::string::npos) << e.what();
  }
  EXPECT_EQ(first_refused_character("山田建設㈱"), std::optional<char32_t>(U'㈱'));
  EXPECT_EQ(first_refused_character("山田建設(株)"), std::nullopt);
  // At least four hex digits, and more where the code point needs them: 0x1F600 gives five.
  EXPECT_EQ(code_point_text(0x2460), "U+2460");
  EXPECT_EQ(code_point_text(0x1F600), "U+1F600");
}
