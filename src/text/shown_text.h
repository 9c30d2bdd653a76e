#pragma once
// Text from file names and photos as a terminal or a report shows it: a control character in a
// folder name must not clear the screen, retitle the window or ring the bell.
#include <string>
#include <string_view>

// The text with every C0 control, DEL and C1 control (U+0080-U+009F) written as "\x1b" of its
// code point, two lowercase hex digits; every other byte, invalid UTF-8 included, as it was.
std::string escape_controls(std::string_view utf8);

// The same for a message of several lines: its line breaks ("\n") stay.
std::string escape_controls_but_line_breaks(std::string_view utf8);
