/*
 * Draws laid-out title pages and album slots in a fixed order: margins go into the context first,
 * then lines, punchmark and texts, and a slot's photo last, so it paints over whatever it
 * overlaps.
 */
#include "ledger/page_drawing.h"

#include "ledger/photo_placement.h"

namespace {

// Contents are measured from these margins, which stay in the context until overwritten, so each
// page or slot sets its own before drawing.
void use_margins(DrawContext& ctx, double margin_x, double margin_y) {
  ctx.margin_x = margin_x;
  ctx.margin_y = margin_y;
}

void draw_line(DrawContext& ctx, const Segment& s) { line(ctx, s.x1, s.y1, s.x2, s.y2); }

void draw_text(DrawContext& ctx, const PlacedText& t) {
  text(ctx, t.place.x, t.place.y, t.text, t.place.align, t.place.v_align, t.place.size);
}

}  // namespace

void draw_title_page(DrawContext& ctx, const TitlePageContents& contents) {
  use_margins(ctx, contents.margin_x, contents.margin_y);
  for (const Segment& s : contents.lines) draw_line(ctx, s);
  punchmark(ctx);
  for (const PlacedText& t : contents.texts) draw_text(ctx, t);
}

void draw_album_slot(DrawContext& ctx, const SlotContents& contents, const PreparedPhoto* photo) {
  use_margins(ctx, contents.margin_x, contents.margin_y);
  for (const Segment& s : contents.frame) draw_line(ctx, s);
  punchmark(ctx);
  draw_text(ctx, contents.number);
  const LinePlace& header = contents.header.place;
  text2(ctx, header.x, header.y, contents.header.text, header.max_width, header.size);
  if (contents.page_label) draw_text(ctx, *contents.page_label);
  draw_text(ctx, contents.memo);
  draw_text(ctx, contents.footer);  // an empty footer leaves no mark
  // The box is already measured from the page's edges, so the margins set above do not shift the
  // photo.
  if (photo && contents.photo_box) image(ctx, *contents.photo_box, *photo);
}
