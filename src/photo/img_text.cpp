#include "photo/img_text.h"

#include <algorithm>

#include "graphics/cairo_support.h"
#include "graphics/freetype_support.h"
#include "graphics/ledger_font.h"
#include "text/line_markup.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace {

std::string apply_indent(std::string line, Align align) {
  const bool marked = !line.empty() && line.front() == ';';
  if (align == Align::centre) {
    if (marked) line.erase(0, 1);
    return line;
  }
  if (marked) line.replace(0, 1, "  ");
  if (align == Align::right) line = shift_left_spaces_to_right(line);
  return line;
}

}  // namespace

std::string shift_left_spaces_to_right(std::string_view s) {
  const size_t spaces = std::min(s.find_first_not_of(' '), s.size());
  std::string out(s.substr(spaces));
  out.append(spaces, ' ');
  return out;
}

TextLayout layout_img_text(std::string_view text, double x, double y, double w, double h, Align align,
                           VAlign v_align, double fontsize) {
  // ";" stays first on its line: each alignment treats it in its own way.
  // Folder names arrive as bytes; cairo would drop a line that is not UTF-8.
  std::vector<std::string> lines = split_line_markup(u32_to_utf8(utf8_to_u32(text)), ";");
  double widest = 0;
  for (std::string& line : lines) {
    line = apply_indent(std::move(line), align);
    widest = std::max(widest, len_w(line));
  }
  const double n = static_cast<double>(lines.size());

  TextLayout layout;
  layout.size = fontsize;
  if (w > 0 && widest > 0 && layout.size > w / widest) layout.size = w / widest;
  if (h > 0 && layout.size > h / n) layout.size = h / n;
  const double size = layout.size;

  for (size_t i = 0; i < lines.size(); ++i) {
    const double width = len_w(lines[i]) * size;
    const double row = static_cast<double>(i) * size;
    TextLine placed{std::move(lines[i]), x, y + row};
    if (align == Align::centre) placed.ax = x - width / 2;
    if (align == Align::right) placed.ax = x - width;
    if (v_align == VAlign::middle) placed.ay = y - (n * size / 2 - row);
    if (v_align == VAlign::bottom) placed.ay = y - (n * size - row);
    layout.lines.push_back(std::move(placed));
  }
  return layout;
}

namespace {

// Makes the layout's lines the current path of a saved context, in its font.
void set_text_path(const BoardCanvas& canvas, const TextLayout& layout) {
  cairo_t* cr = canvas.cr;
  cairo_save(cr);
  cairo_set_font_face(cr, canvas.font->cairo_face());
  cairo_set_font_size(cr, layout.size);
  // Unhinted metrics and outlines keep advances and positions fractional, as laid out.
  cairo_set_font_options(cr, unhinted_font_options(CAIRO_ANTIALIAS_GRAY).get());

  // The line's top is the ascender line; cairo places text by its baseline.
  FT_Face face = canvas.font->ft_face();
  const double ascent = static_cast<double>(face->ascender) / face->units_per_EM * layout.size;

  // Glyph outlines filled as paths: the image surface would snap glyph origins to whole pixels.
  cairo_new_path(cr);
  for (const TextLine& line : layout.lines) {
    if (line.text.empty()) continue;
    cairo_move_to(cr, canvas.px + line.ax, canvas.py + line.ay + ascent);
    cairo_text_path(cr, line.text.c_str());
  }
}

}  // namespace

void draw_text_layout(const BoardCanvas& canvas, const TextLayout& layout) {
  cairo_t* cr = canvas.cr;
  set_text_path(canvas, layout);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

InkBox text_layout_ink(const BoardCanvas& canvas, const TextLayout& layout) {
  cairo_t* cr = canvas.cr;
  set_text_path(canvas, layout);
  InkBox box;
  // The path's bounds: a box around all the ink.
  cairo_path_extents(cr, &box.x1, &box.y1, &box.x2, &box.y2);
  cairo_new_path(cr);
  cairo_restore(cr);
  return box;
}

void img_text(const BoardCanvas& canvas, std::string_view text, double x, double y, double w,
              double h, Align align, VAlign v_align, double fontsize) {
  draw_text_layout(canvas, layout_img_text(text, x, y, w, h, align, v_align, fontsize));
}
