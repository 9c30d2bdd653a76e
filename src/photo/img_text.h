#pragma once
// Setting one text of the signboard: line markup, shrinking to fit its box, aligning the lines.
#include <string>
#include <string_view>
#include <vector>

#include "graphics/alignment.h"

typedef struct _cairo cairo_t;
class LedgerFont;

struct TextLine {
  std::string text;
  double ax = 0;  // left end, relative to the board origin
  double ay = 0;  // top (the font's ascender line), relative to the board origin
};

struct TextLayout {
  double size = 0;  // font size in pixels, never rounded
  std::vector<TextLine> lines;
};

// Where the lines of `text` go. A "," breaks a line; a ";" breaks it too and stays at the start
// of the new line, where it becomes an indent of two spaces (left), a trailing pad of two spaces
// (right) or nothing (centre). A `w` or `h` of 0 sets no limit. Widths are estimated from
// len_w, not measured.
TextLayout layout_img_text(std::string_view text, double x, double y, double w = 0, double h = 0,
                           Align align = Align::left, VAlign v_align = VAlign::top,
                           double fontsize = 30);

// The leading ASCII spaces of `s` moved to its end: how a right-aligned line keeps its indent.
std::string shift_left_spaces_to_right(std::string_view s);

// The board being drawn: a cairo context over the photo and the board's origin in it.
struct BoardCanvas {
  cairo_t* cr = nullptr;
  const LedgerFont* font = nullptr;
  double px = 0;
  double py = 0;
};

// Draws the lines in white, anti-aliased, at their exact fractional positions.
void draw_text_layout(const BoardCanvas& canvas, const TextLayout& layout);

// Where draw_text_layout would ink, in the canvas's coordinates: all zero when nowhere.
struct InkBox {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
InkBox text_layout_ink(const BoardCanvas& canvas, const TextLayout& layout);

// layout_img_text followed by draw_text_layout.
void img_text(const BoardCanvas& canvas, std::string_view text, double x, double y, double w = 0,
              double h = 0, Align align = Align::left, VAlign v_align = VAlign::top,
              double fontsize = 30);
