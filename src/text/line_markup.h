#pragma once
// Line markup of texts for pages and signboards: "," ends a line; ";" ends it too and opens the
// next one with `semicolon_start` (each drawing indents such a line in its own way).
#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> split_line_markup(std::string_view text, std::string_view semicolon_start);
