/*
 * Measures, trims and normalizes UTF-8 text. Functions that judge single characters decode to
 * UTF-32 first and encode again when they return text; character properties and composition come
 * from ICU. ascii_lower works on the bytes directly, so non-ASCII letters keep their case.
 */
#include "text/unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "text/utf8.h"

int sjis_byte_width(char32_t c) {
  // Yen sign, overline and half-width katakana take one byte; anything else counts two, even a
  // character Shift_JIS lacks.
  if (c <= 0x7F || c == 0xA5 || c == 0x203E || (c >= 0xFF61 && c <= 0xFF9F)) return 1;
  return 2;
}

double len_w(std::string_view utf8) {
  double units = 0;
  for (char32_t c : utf8_to_u32(utf8)) {
    int eaw = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    // Ambiguous width counts as half; "Aあ" gives 0.5 + 1.0 = 1.5.
    units += (eaw == U_EA_FULLWIDTH || eaw == U_EA_WIDE) ? 1.0 : 0.5;
  }
  return units;
}

std::string with_half_width_alphanumerics(std::string_view utf8) {
  std::u32string text = utf8_to_u32(utf8);
  for (char32_t& c : text) {
    const bool alphanumeric = (c >= U'０' && c <= U'９') || (c >= U'Ａ' && c <= U'Ｚ') || (c >= U'ａ' && c <= U'ｚ');
    // One offset serves all three ranges, since full-width forms keep ASCII's order: U+FF21 -
    // U+FF10 + 0x30 = 0x41, "A".
    if (alphanumeric) c = c - U'０' + U'0';
  }
  return u32_to_utf8(text);
}

bool is_unicode_white_space(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool is_unicode_decimal_digit(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

std::string trim_unicode(std::string_view utf8) {
  std::u32string s = utf8_to_u32(utf8);
  size_t b = 0, e = s.size();
  while (b < e && is_unicode_white_space(s[b])) ++b;
  while (e > b && is_unicode_white_space(s[e - 1])) --e;
  return u32_to_utf8(std::u32string_view(s).substr(b, e - b));
}

std::string nfc(std::string_view utf8) {
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(utf8);
  // Invalid UTF-8 returns unchanged: ICU would turn bad bytes into U+FFFD, and distinct names
  // could become equal.
  if (valid_utf8(utf8) != utf8) return std::string(utf8);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(utf8);
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  const icu::UnicodeString composed = normalizer->normalize(text, status);
  if (U_FAILURE(status)) return std::string(utf8);
  std::string out;
  return composed.toUTF8String(out);
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
