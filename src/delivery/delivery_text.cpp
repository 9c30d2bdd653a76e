/*
 * Decides which characters a delivery text may hold and turns accepted text into code page 932
 * bytes through ICU. Each public function that needs the conversion table opens one converter of
 * its own and hands it down to the helpers, so calls share no state. A character is folded,
 * converted and then judged by the bytes that come out. Lengths are counted on code points alone,
 * without a converter.
 */
#include "delivery/delivery_text.h"

#include <unicode/ucnv.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "text/unicode.h"
#include "text/utf8.h"

namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Code page 932 as Windows has it; the stop callback refuses what it cannot map instead of
// writing a substitute.
ConverterPtr open_cp932() {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open("windows-932", &status));
  if (U_FAILURE(status)) throw std::runtime_error("ICUにwindows-932の変換表がありません");
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error("ICUの文字コード変換を準備できません");
  return converter;
}

std::optional<std::string> cp932_with(UConverter* converter, char32_t c) {
  const char32_t folded = fold_to_cp932_form(c);
  UChar units[2];
  int32_t length = 0;
  if (folded < 0x10000) {
    units[length++] = static_cast<UChar>(folded);
  } else {
    // Nothing above the BMP is in code page 932; refuse it without asking ICU.
    return std::nullopt;
  }
  char bytes[8];
  UErrorCode status = U_ZERO_ERROR;
  // One converter serves a whole text, so each character starts from the initial state, whatever
  // the previous one left.
  ucnv_reset(converter);
  const int32_t written = ucnv_fromUChars(converter, bytes, sizeof bytes, units, length, &status);
  if (U_FAILURE(status) || written <= 0) return std::nullopt;
  return std::string(bytes, static_cast<std::size_t>(written));
}

bool is_printable_ascii(char32_t c) { return c >= 0x20 && c <= 0x7E; }

bool is_jis_x0208_lead(unsigned char lead) {
  return (lead >= 0x81 && lead <= 0x84) || (lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA);
}

// ASCII is settled without ICU. For the rest the size test drops one-byte results such as
// half-width kana, and the lead byte picks the rows: U+2460 becomes 0x87 0x40, and 0x87 lies in a
// gap of the ranges, so it is refused.
bool allowed_with(UConverter* converter, char32_t c) {
  if (is_printable_ascii(c)) return true;
  if (c < 0x80) return false;
  const std::optional<std::string> bytes = cp932_with(converter, c);
  return bytes && bytes->size() == 2 && is_jis_x0208_lead(static_cast<unsigned char>((*bytes)[0]));
}

}  // namespace

// Only the bytes are affected: first_refused_character and the error texts still name the
// character as it was typed.
char32_t fold_to_cp932_form(char32_t c) {
  switch (c) {
    case 0x301C: return 0xFF5E;  // WAVE DASH -> FULLWIDTH TILDE
    case 0x2212: return 0xFF0D;  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    case 0x2016: return 0x2225;  // DOUBLE VERTICAL LINE -> PARALLEL TO
    case 0x00A2: return 0xFFE0;  // CENT SIGN
    case 0x00A3: return 0xFFE1;  // POUND SIGN
    case 0x00AC: return 0xFFE2;  // NOT SIGN
    case 0x2014: return 0x2015;  // EM DASH -> HORIZONTAL BAR, 0x815C
    default: return c;
  }
}

std::optional<std::string> cp932_bytes(char32_t c) {
  const ConverterPtr converter = open_cp932();
  return cp932_with(converter.get(), c);
}

bool is_delivery_character(char32_t c) {
  const ConverterPtr converter = open_cp932();
  return allowed_with(converter.get(), c);
}

std::optional<char32_t> first_refused_character(std::string_view utf8) {
  const ConverterPtr converter = open_cp932();
  for (char32_t c : utf8_to_u32(utf8))
    if (!allowed_with(converter.get(), c)) return c;
  return std::nullopt;
}

std::string encode_cp932(std::string_view utf8) {
  const ConverterPtr converter = open_cp932();
  std::string out;
  // Upper bound: a character of two output bytes takes at least two in UTF-8.
  out.reserve(utf8.size());
  for (char32_t c : utf8_to_u32(utf8)) {
    // Tab, CR and LF are copied here because allowed_with refuses them; other control characters
    // fall through to the throw.
    if (c < 0x80 && (is_printable_ascii(c) || c == '\t' || c == '\r' || c == '\n')) {
      out += static_cast<char>(c);
      continue;
    }
    if (!allowed_with(converter.get(), c))
      throw std::invalid_argument("電子納品のテキストに使えない文字です: " + code_point_text(c));
    // Holds a value here, since allowed_with has just made the same conversion and seen two bytes.
    out += *cp932_with(converter.get(), c);
  }
  return out;
}

std::string code_point_text(char32_t c) {
  char text[16];
  // Pads to four digits and lets longer values run on: U+0009, U+1F600.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

std::size_t half_width_units(std::string_view utf8) {
  std::size_t units = 0;
  for (char32_t c : utf8_to_u32(utf8)) units += c < 0x80 ? 1 : 2;  // half-width kana are refused anyway
  return units;
}

bool fits_delivery_length(std::string_view utf8) { return half_width_units(utf8) <= 2 * max_delivery_text_length; }

std::string full_width_length_text(std::size_t units) {
  // 255 units give 127 and a remainder of 1, so "127.5"; 254 give "127".
  return std::to_string(units / 2) + (units % 2 != 0 ? ".5" : "");
}

bool fits_delivery_name(std::string_view utf8) {
  return !first_refused_character(utf8) && fits_delivery_length(utf8) && with_half_width_alphanumerics(utf8) == utf8;
}
