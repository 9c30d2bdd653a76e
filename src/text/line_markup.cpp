/*
 * Each mark opens a line, so n marks give n + 1 lines and empty text gives one empty line.
 */
#include "text/line_markup.h"

std::vector<std::string> split_line_markup(std::string_view text, std::string_view semicolon_start) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == ',') {
      lines.emplace_back();
    } else if (c == ';') {
      lines.emplace_back(semicolon_start);
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}
