#pragma once
// What the ledger's pages look like, as one value: the paper, the title page's frame and texts,
// and the album page's header line, page label and slots. Places are millimetres right and down
// from a page's layout origin, which its margins set; font sizes are points. The paging plan,
// the contents of a slot or title page and every drawing of them read it; none holds a number
// of its own.
#include <string>
#include <vector>

#include "graphics/alignment.h"

enum class Orientation { portrait, landscape };

// A rectangle in layout coordinates.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// Where a text block is anchored, how it lines up on that point, and its size.
struct TextPlace {
  double x = 0;
  double y = 0;
  Align align = Align::left;
  VAlign v_align = VAlign::top;
  double size = 12;
};

// One line drawn from its baseline's start, squeezed when wider than `max_width`.
struct LinePlace {
  double x = 0;
  double y = 0;
  double max_width = 0;
  double size = 12;
};

// The cell a photo is fitted into, centred in it: the box's largest width and height, and the
// height-to-width ratio above which the photo is fitted by height rather than width.
struct PhotoCell {
  Box cell;
  double box_width = 0;
  double box_height = 0;
  double switch_ratio = 0;
};

// The memo text's place and how many lines of how many Shift_JIS byte widths the box holds.
struct MemoBox {
  Box box;
  TextPlace text;
  int columns = 0;
  int rows = 0;
};

// One photo's slot: the number column and the photo cell side by side in one frame, and the
// memo box beside them.
struct SlotGeometry {
  Box number_column;  // the photo number is centred in it
  double number_size = 12;
  PhotoCell photo;
  MemoBox memo;
  TextPlace footer;  // the shoot date
};

struct TitlePageGeometry {
  double margin_x = 0;
  double margin_y = 0;
  Box frame;            // cut into `rows` rows of equal height, the first for the title
  int rows = 0;
  TextPlace title;
  TextPlace caption;    // y is the row's: its middle plus `row_text_below_middle`
  TextPlace value;
  double row_text_below_middle = 0;
  int value_columns = 0;  // a value's lines, in Shift_JIS byte widths
  int value_rows = 0;
};

struct AlbumPageGeometry {
  double margin_x = 0;
  double margin_y = 0;
  LinePlace header;
  TextPlace page_label;
  std::vector<SlotGeometry> page_slots;  // top to bottom, as many as a page holds
};

struct LedgerLayout {
  std::string name;           // as the user chooses it, "A4縦 3枚"
  double paper_width_mm = 0;  // the paper upright
  double paper_height_mm = 0;
  Orientation orientation = Orientation::portrait;
  TitlePageGeometry title_page;
  AlbumPageGeometry album_page;

  double page_width_mm() const { return orientation == Orientation::portrait ? paper_width_mm : paper_height_mm; }
  double page_height_mm() const { return orientation == Orientation::portrait ? paper_height_mm : paper_width_mm; }
  int slots_per_page() const { return static_cast<int>(album_page.page_slots.size()); }
};

// Today's ledger, "A4縦 3枚", as default_layout.cpp writes it.
const LedgerLayout& default_ledger_layout();
// Every layout a ledger can take, the default first.
const std::vector<LedgerLayout>& ledger_layouts();
