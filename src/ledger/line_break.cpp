/*
 * Wraps text by walking its code points once, collecting finished lines and joining them with
 * commas. Explicit breaks and wrapping by width treat running out of lines differently: the first
 * gives an empty result, the second a shortened one.
 */
#include "ledger/line_break.h"

#include <vector>

#include "text/unicode.h"
#include "text/utf8.h"

namespace {

std::string join_lines(const std::vector<std::u32string>& lines) {
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += ',';
    joined += u32_to_utf8(lines[i]);
  }
  return joined;
}

}  // namespace

std::string format_text_by_width(std::string_view text, int col, int row, bool ind) {
  if (col < 2 || row <= 0) return "";
  const size_t max_lines = static_cast<size_t>(row);
  std::vector<std::u32string> lines;
  std::u32string current;
  int width = 0;

  for (char32_t c : utf8_to_u32(text)) {
    if (c == U',' || c == U';') {
      // An explicit break that would open one line too many drops the whole text.
      lines.push_back(current);
      if (lines.size() >= max_lines) return "";
      current = c == U';' ? U"  " : U"";
      width = c == U';' ? 2 : 0;
      continue;
    }
    // With col 4, row 2 and ind, "abcdef" gives "abcd,  ef". A character that would not fit behind
    // the indent starts its line without it.
    const int w = sjis_byte_width(c);
    if (width + w > col) {
      // Wrapping past the last line only cuts the rest off.
      lines.push_back(current);
      if (lines.size() >= max_lines) return join_lines(lines);
      if (ind && 2 + w <= col) {
        current = U"  ";
        current += c;
        width = 2 + w;
      } else {
        current = c;
        width = w;
      }
    } else {
      current += c;
      width += w;
    }
  }
  // A trailing "," adds no line but needs room for one: "a," gives "a" with row 2 and "" with row
  // 1.
  if (!current.empty()) lines.push_back(current);
  return join_lines(lines);
}
