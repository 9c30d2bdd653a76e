/*
 * Turns UTF-8 into code points and back, and finds where a text stops being valid. Both readers
 * step through the bytes with decode_at, so they agree on what is invalid: one puts U+FFFD there
 * and goes on, the other returns the offset. valid_utf8 chains decoding and encoding.
 */
#include "text/utf8.h"

namespace {

// The length of the UTF-8 sequence at `i` with its code point in `c`, or 0 when the byte at
// `i` starts none.
std::size_t decode_at(std::string_view s, std::size_t i, char32_t& c) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  // The high bits of the first byte give the length: 0xE3 is 1110 0011, so 3. A continuation byte
  // such as 0x82 fits no pattern and gives 0.
  const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    c = (c << 6) | (t & 0x3F);
  }
  // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8 either.
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // 0xC0 0xAF decodes to 0x2F, below the 0x80 that two bytes must reach, so it is refused.
  if (c < smallest[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  return len;
}

}  // namespace

std::u32string utf8_to_u32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t c = 0;
    const std::size_t len = decode_at(s, i, c);
    if (len == 0) {
      out.push_back(0xFFFD);
      // Stepping by one byte keeps what follows a broken start: 0xE3 0x41 gives U+FFFD, then "A".
      ++i;
      continue;
    }
    out.push_back(c);
    i += len;
  }
  return out;
}

std::size_t first_invalid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t c = 0;
    const std::size_t len = decode_at(s, i, c);
    if (len == 0) return i;
    i += len;
  }
  return std::string_view::npos;
}

std::string u32_to_utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+30AC becomes 0xE3 0x82 0xAC: the top 4 bits, then two groups of 6.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string u32_to_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) out += u32_to_utf8(c);
  return out;
}

std::string valid_utf8(std::string_view text) { return u32_to_utf8(utf8_to_u32(text)); }
