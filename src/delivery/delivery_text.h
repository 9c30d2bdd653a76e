#pragma once
// The characters a delivery's texts may hold, and their bytes in the Shift_JIS the inspectors'
// Windows checkers read (code page 932).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Texts of the photo information hold at most this many full-width characters, two half-width
// characters counting as one: 127 full-width or 254 half-width characters.
inline constexpr std::size_t max_delivery_text_length = 127;

// The text's length in half-width units: a half-width character (one byte in code page 932)
// counts 1, any other 2. Twice the length as the delivery rules count it.
std::size_t half_width_units(std::string_view utf8);
// Whether the text fits the length rule.
bool fits_delivery_length(std::string_view utf8);
// "127.5": half of the units, as the rules and their messages count lengths.
std::string full_width_length_text(std::size_t half_width_units);

// JIS and code page 932 map seven pairs of characters differently; both of a pair are written
// with code page 932's byte pair, so the JIS form reaches the same code (U+301C -> U+FF5E, ...).
char32_t fold_to_cp932_form(char32_t c);

// The code page 932 bytes of the character (after folding), or nothing when it has none.
std::optional<std::string> cp932_bytes(char32_t c);

// Printable ASCII, or a character of the JIS X 0208 rows: lead byte 0x81-0x84, 0x88-0x9F or
// 0xE0-0xEA. NEC's row 13, the IBM extensions, the user area and half-width kana are refused.
bool is_delivery_character(char32_t c);

// The first character of the UTF-8 text that is not a delivery character.
std::optional<char32_t> first_refused_character(std::string_view utf8);

// The text in code page 932; throws std::invalid_argument naming the first character that is
// not a delivery character (ASCII control characters such as line breaks are let through).
std::string encode_cp932(std::string_view utf8);

// "U+2460".
std::string code_point_text(char32_t c);

// Whether a file's own name can be written as it stands (写真ファイル日本語名, 参考図ファイル日本語名):
// a name cannot be changed to fit, so full-width letters and digits leave it out too.
bool fits_delivery_name(std::string_view utf8);
