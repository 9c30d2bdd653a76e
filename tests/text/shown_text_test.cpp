/*
 * Runs one table through both escaping functions: C0 controls, DEL and C1 controls become \x with
 * two lower-case hex digits, and the two results differ only for a line feed.
 */
#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShownText, ControlCharactersBecomeHexEscapesAndNothingElseChanges) {
  struct Case {
    // As std::string, the input can hold an embedded NUL; a plain character pointer would end the
    // text there.
    std::string in;
    std::string out;
    std::string out_keeping_lines;
  } cases[] = {
      {"01_基礎/a.jpg", "01_基礎/a.jpg", "01_基礎/a.jpg"},
      {"\x1b[2J消去", "\\x1b[2J消去", "\\x1b[2J消去"},              // ESC: clear the screen
      {"\x1b]0;題\x07名", "\\x1b]0;題\\x07名", "\\x1b]0;題\\x07名"},  // window title, BEL
      {std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
      {"\t\r\x1f", "\\x09\\x0d\\x1f", "\\x09\\x0d\\x1f"},
      {"行\n行", "行\\x0a行", "行\n行"},
      {"del\x7f", "del\\x7f", "del\\x7f"},
      {"\xc2\x80\xc2\x9b[2J\xc2\x9f", "\\x80\\x9b[2J\\x9f", "\\x80\\x9b[2J\\x9f"},  // C1 controls
      // Neighbours that are no controls, and invalid UTF-8, keep their bytes.
      {" ~\xc2\xa0\xc3\x80", " ~\xc2\xa0\xc3\x80", " ~\xc2\xa0\xc3\x80"},
      {"\x80\xc2", "\x80\xc2", "\x80\xc2"},
      {"\\x1b", "\\x1b", "\\x1b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escape_controls(c.in), c.out) << c.out;
    EXPECT_EQ(escape_controls_but_line_breaks(c.in), c.out_keeping_lines) << c.out;
  }
}
