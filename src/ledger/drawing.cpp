#include "ledger/drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "text/line_markup.h"
#include "text/utf8.h"

namespace {

// The vertical lift of every text block above its computed baseline, in millimetres.
constexpr double text_raise_mm = 1.5;

// Sets the ledger font at `fontsize` points in black. Hinting is off so that measured widths are
// the font's own advances on every surface.
void use_font(DrawContext& ctx, double fontsize) {
  cairo_t* cr = ctx.cr.get();
  if (ctx.font) cairo_set_font_face(cr, ctx.font);
  cairo_set_font_size(cr, fontsize);
  cairo_set_font_options(cr, unhinted_font_options().get());
  cairo_set_source_rgb(cr, 0, 0, 0);
}

double advance_width(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, utf8.c_str(), &extents);
  return extents.x_advance;
}

// Stroke between two points given in cairo's device space (points, y down). 1 pt wide, and at
// least one pixel where a page is drawn smaller than 72 dpi (a preview), as PDF viewers show
// thin lines, so none vanishes.
void stroke(cairo_t* cr, double x1, double y1, double x2, double y2) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  double pixel_x = 1.0, pixel_y = 1.0;
  cairo_device_to_user_distance(cr, &pixel_x, &pixel_y);
  cairo_set_line_width(cr, std::max(1.0, std::max(std::abs(pixel_x), std::abs(pixel_y))));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
}

}  // namespace

std::array<double, 4> pos(const DrawContext& ctx, double x1, double y1, double x2, double y2) {
  return {(ctx.margin_x + x1) * mm_to_pt, ctx.a4_height - (ctx.margin_y + y1) * mm_to_pt,
          (ctx.margin_x + x2) * mm_to_pt, ctx.a4_height - (ctx.margin_y + y2) * mm_to_pt};
}

// cairo's y runs downward from the top edge; PDF's runs upward from the bottom edge.
void line(DrawContext& ctx, double x1, double y1, double x2, double y2) {
  auto [px1, py1, px2, py2] = pos(ctx, x1, y1, x2, y2);
  stroke(ctx.cr.get(), px1, ctx.a4_height - py1, px2, ctx.a4_height - py2);
}

void punchmark(DrawContext& ctx) {
  // A 5 pt triangle pointing left, its apex on the left edge at half height.
  const double mid = ctx.a4_height / 2;
  const double base_x = 2.5 * std::sqrt(3.0);
  const double lower = mid + 2.5;  // 2.5 pt below the middle, in cairo's downward y
  const double upper = mid - 2.5;
  stroke(ctx.cr.get(), 0, mid, base_x, lower);
  stroke(ctx.cr.get(), 0, mid, base_x, upper);
  stroke(ctx.cr.get(), base_x, lower, base_x, upper);
}

void text(DrawContext& ctx, double x, double y, std::string_view text, Align align, VAlign v_align,
          double fontsize) {
  use_font(ctx, fontsize);
  const std::vector<std::string> lines = split_line_markup(valid_utf8(text), "\u3000\u3000");
  const auto n = static_cast<double>(lines.size());
  const double pitch = line_pitch_per_pt * fontsize;
  const double height = n * pitch;
  const double top = ctx.margin_y + y;

  // Baseline of the last line, in millimetres below the page's top edge.
  double last_baseline = top + height - text_raise_mm;
  if (v_align == VAlign::middle) last_baseline = top + height / 2 - text_raise_mm;
  if (v_align == VAlign::bottom) last_baseline = top - text_raise_mm;

  const double anchor_x = (ctx.margin_x + x) * mm_to_pt;
  for (size_t j = lines.size(); j-- > 0;) {
    const std::string& line_text = lines[j];
    const double baseline = (last_baseline - static_cast<double>(lines.size() - 1 - j) * pitch) * mm_to_pt;
    double start_x = anchor_x;
    if (align == Align::centre) start_x -= advance_width(ctx.cr.get(), line_text) / 2;
    if (align == Align::right) start_x -= advance_width(ctx.cr.get(), line_text);
    cairo_move_to(ctx.cr.get(), start_x, baseline);
    cairo_show_text(ctx.cr.get(), line_text.c_str());
  }
  check_cairo(cairo_status(ctx.cr.get()));
}

void text2(DrawContext& ctx, double x, double y, std::string_view text, double max_width,
           double fontsize) {
  use_font(ctx, fontsize);
  const std::string line_text = valid_utf8(text);
  const double start_x = (ctx.margin_x + x) * mm_to_pt;
  const double baseline = (ctx.margin_y + y) * mm_to_pt;
  const double width = advance_width(ctx.cr.get(), line_text);
  const double limit = max_width * mm_to_pt;
  if (width > limit) {
    cairo_save(ctx.cr.get());
    cairo_translate(ctx.cr.get(), start_x, baseline);
    cairo_scale(ctx.cr.get(), limit / width, 1.0);
    cairo_move_to(ctx.cr.get(), 0, 0);
    cairo_show_text(ctx.cr.get(), line_text.c_str());
    cairo_restore(ctx.cr.get());
  } else {
    cairo_move_to(ctx.cr.get(), start_x, baseline);
    cairo_show_text(ctx.cr.get(), line_text.c_str());
  }
  check_cairo(cairo_status(ctx.cr.get()));
}

void end_page(DrawContext& ctx) {
  cairo_show_page(ctx.cr.get());
  ctx.page_images.clear();
}
