#pragma once
// The rules every layout's album page follows, so that a layout names only its boxes: where
// the header line, the page label, a slot's number, memo, footer and photo box go, and how many
// lines of how many characters a memo box holds.
#include "ledger/ledger_layout.h"

// A slot's boxes in layout coordinates: the frame holding the number strip at its left and the
// photo cell right of it, and the memo box.
struct SlotBoxes {
  Box frame;
  double number_strip = 0;  // the number column's width
  Box memo;
  double memo_size = 0;    // points
  double footer_size = 0;  // points
};

// The slot the boxes give: the number centred on the photo cell's middle in its strip, the
// photo fitted into the cell less 2 mm a side and switching from width to height at that box's
// own height-to-width ratio, the memo 2 mm inside the box's top left, the shoot-date footer
// 3 mm inside its right edge and 1.5 mm above its bottom.
SlotGeometry slot_geometry(const SlotBoxes& boxes);

// Half-width characters a memo line of the box holds at `size` points, 2 mm kept free a side.
int memo_columns(double width_mm, double size);
// Lines the memo box holds at `size` points, 4 mm kept free above and below.
int memo_rows(double height_mm, double size);

// An album page without its slots: the layout origin at the album margins, the header line at
// (0, 2) squeezed to the content's width, the page label's right end at the content's right edge
// and its top 23 mm above the page's bottom edge.
AlbumPageGeometry album_page_of(double content_width_mm, double page_height_mm);
