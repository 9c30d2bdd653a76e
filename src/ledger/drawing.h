#pragma once
// The drawing context of a create run and the five page primitives. Coordinates are
// millimetres right and down from the layout origin (the current margins); sizes in points.
#include <array>
#include <string_view>
#include <vector>

#include "graphics/alignment.h"
#include "graphics/cairo_support.h"

inline constexpr double mm_to_pt = 72.0 / 25.4;
// A text block's line pitch per point of font size, in millimetres (a little tighter than 1 pt).
inline constexpr double line_pitch_per_pt = 0.35;

struct DrawContext {
  CairoPtr cr;
  cairo_font_face_t* font = nullptr;  // default_font, owned by the ledger's font
  double a4_height = 0;  // the page's height in points, as the layout gives it
  double margin_x = 0;
  double margin_y = 0;
  // Image surfaces placed on the current page; cairo copies their pixels when one is destroyed
  // before the page is shown, so they live until end_page.
  std::vector<CairoSurfacePtr> page_images;
};

std::array<double, 4> pos(const DrawContext& ctx, double x1, double y1, double x2, double y2);
void line(DrawContext& ctx, double x1, double y1, double x2, double y2);
void punchmark(DrawContext& ctx);
void text(DrawContext& ctx, double x, double y, std::string_view text, Align align = Align::left,
          VAlign v_align = VAlign::top, double fontsize = 12);
void text2(DrawContext& ctx, double x, double y, std::string_view text, double max_width,
           double fontsize = 12);

// Shows the current page and releases the images placed on it.
void end_page(DrawContext& ctx);
