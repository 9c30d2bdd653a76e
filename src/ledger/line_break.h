#pragma once
#include <string>
#include <string_view>

// Breaks `text` into at most `row` lines of at most `col` Shift_JIS byte widths, joined by ",".
// "," and ";" in the text are breaks (";" indents the next line by two spaces); `ind` indents
// the continuation of a wrapped line.
std::string format_text_by_width(std::string_view text, int col, int row, bool ind = false);
