#pragma once
// Character properties the ledger's rules depend on.
#include <string>
#include <string_view>

// Bytes of the character in Shift_JIS; 2 for characters Shift_JIS cannot encode.
int sjis_byte_width(char32_t c);

// Full-width units for the signboard: 1 for East Asian Width F or W, 0.5 otherwise.
double len_w(std::string_view utf8);

// Removes Unicode white space (U+3000 included) at both ends.
std::string trim_unicode(std::string_view utf8);

bool is_unicode_white_space(char32_t c);
bool is_unicode_decimal_digit(char32_t c);

// The text in Normalization Form C: "カ" + U+3099, as macOS writes names, becomes "ガ". Text that
// is not valid UTF-8 is returned as it is.
std::string nfc(std::string_view utf8);

// Full-width digits and Latin letters (U+FF10-FF19, U+FF21-FF3A, U+FF41-FF5A) written as their
// ASCII forms; nothing else changes.
std::string with_half_width_alphanumerics(std::string_view utf8);

// Lower-cases ASCII letters only; enough for extensions and codes.
std::string ascii_lower(std::string_view text);
