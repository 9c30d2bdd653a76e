#include "ledger/drawing.h"

#include <cairo.h>

// Placeholder primitives; end_page is what the job needs first.
std::array<double, 4> pos(const DrawContext&, double x1, double y1, double x2, double y2) { return {x1, y1, x2, y2}; }
void line(DrawContext&, double, double, double, double) {}
void punchmark(DrawContext&) {}
void text(DrawContext&, double, double, std::string_view, std::string_view, std::string_view, double) {}
void text2(DrawContext&, double, double, std::string_view, double, double) {}

void end_page(DrawContext& ctx) {
  cairo_show_page(ctx.cr);
  for (cairo_surface_t* s : ctx.page_images) cairo_surface_destroy(s);
  ctx.page_images.clear();
}
