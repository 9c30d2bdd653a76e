/*
 * Makes control characters visible as \x and two hex digits, passing all other bytes through
 * unchanged. A backslash already in the text is not escaped, so the result cannot be turned back
 * reliably.
 */
#include "text/shown_text.h"

namespace {

void append_escape(std::string& out, unsigned code) {
  static constexpr char hex[] = "0123456789abcdef";
  out += "\\x";
  out += hex[code >> 4];
  out += hex[code & 0xF];
}

bool is_c1_second_byte(unsigned char b) { return b >= 0x80 && b <= 0x9F; }

std::string escaped(std::string_view utf8, bool keep_line_breaks) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b == '\n' && keep_line_breaks) {
      out += '\n';
    } else if (b < 0x20 || b == 0x7F) {
      // For example, byte 0x1B becomes "\x1b".
      append_escape(out, b);
    } else if (b == 0xC2 && i + 1 < utf8.size() && is_c1_second_byte(static_cast<unsigned char>(utf8[i + 1]))) {
      // U+0080-U+009F are C2 80 - C2 9F in UTF-8.
      append_escape(out, static_cast<unsigned char>(utf8[++i]));
    } else {
      out += utf8[i];
    }
  }
  return out;
}

}  // namespace

std::string escape_controls(std::string_view utf8) { return escaped(utf8, false); }

std::string escape_controls_but_line_breaks(std::string_view utf8) { return escaped(utf8, true); }
