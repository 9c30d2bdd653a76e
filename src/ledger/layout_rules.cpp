#include "ledger/layout_rules.h"

#include <cmath>

#include "ledger/drawing.h"

namespace {

constexpr double album_page_margin_x = 14;
constexpr double album_page_margin_y = 16;
constexpr double text_size = 11;           // the number, the header line and the page label
constexpr double photo_inset = 2;          // a side, between the cell's frame and the photo's box
constexpr double memo_text_inset = 2;      // the text from the box's left and top edges; free right
constexpr double memo_inset_y = 4;         // free above and below the lines
constexpr double footer_inset = 3;         // from the memo box's right edge
constexpr double label_above_bottom = 23;  // the page label's top, from the page's bottom edge
// The ledger's font is fixed-pitch: a half-width character is half an em wide.
constexpr double half_width_em = 0.5;

}  // namespace

int memo_columns(double width_mm, double size) {
  return static_cast<int>(std::floor((width_mm - 2 * memo_text_inset) / (half_width_em * size / mm_to_pt)));
}

int memo_rows(double height_mm, double size) {
  return static_cast<int>(std::floor((height_mm - 2 * memo_inset_y) / (line_pitch_per_pt * size)));
}

SlotGeometry slot_geometry(const SlotBoxes& b) {
  const Box& f = b.frame;
  const Box cell{f.left + b.number_strip, f.top, f.right, f.bottom};
  const Box& memo = b.memo;
  SlotGeometry s;
  s.number_column = {f.left, f.top, cell.left, f.bottom};
  s.number_size = text_size;
  const double box_width = cell.right - cell.left - 2 * photo_inset;
  const double box_height = cell.bottom - cell.top - 2 * photo_inset;
  s.photo = {cell, box_width, box_height, box_height / box_width};
  s.memo = {memo,
            {memo.left + memo_text_inset, memo.top + memo_text_inset, Align::left, VAlign::top, b.memo_size},
            memo_columns(memo.right - memo.left, b.memo_size),
            memo_rows(memo.bottom - memo.top, b.memo_size)};
  s.footer = {memo.right - footer_inset, memo.bottom, Align::right, VAlign::bottom, b.footer_size};
  return s;
}

AlbumPageGeometry album_page_of(double content_width_mm, double page_height_mm) {
  AlbumPageGeometry page;
  page.margin_x = album_page_margin_x;
  page.margin_y = album_page_margin_y;
  page.header = {0, 2, content_width_mm, text_size};
  page.page_label = {content_width_mm, page_height_mm - label_above_bottom - album_page_margin_y, Align::right,
                     VAlign::top, text_size};
  return page;
}
