#pragma once
// UTF-8 <-> code points. Invalid UTF-8 bytes decode to U+FFFD, one per byte.
#include <string>
#include <string_view>

std::u32string utf8_to_u32(std::string_view text);
std::string u32_to_utf8(std::u32string_view text);
std::string u32_to_utf8(char32_t c);
// The text with each invalid byte replaced by U+FFFD; libraries that refuse invalid UTF-8
// (cairo stops drawing altogether) get only valid text.
std::string valid_utf8(std::string_view text);
// The byte offset of the first byte that is not part of valid UTF-8; npos when all is valid.
std::size_t first_invalid_utf8(std::string_view text);
