// Today's ledger, the one place its numbers are written.
#include "ledger/ledger_layout.h"

namespace {

constexpr double title_page_margin_x = 21;
constexpr double title_page_margin_y = 16;
constexpr double album_page_margin_x = 14;
constexpr double album_page_margin_y = 16;

constexpr int slots_per_page = 3;
// Slots are 80 mm tall and 6 mm apart, the first 4 mm below the layout origin.
constexpr double first_slot_top = 4;
constexpr double slot_pitch = 86;
constexpr double slot_height = 80;

SlotGeometry slot(int index) {
  const double top = slot_pitch * index + first_slot_top;
  const double bottom = top + slot_height;
  SlotGeometry s;
  s.number_column = {0, top, 10, bottom};
  s.number_size = 11;
  // The box switches from width to height at 0.84, not at 76 / 90.
  s.photo = {{10, top, 104, bottom}, 90, 76, 0.84};
  s.memo = {{108, top, 183, bottom}, {110, top + 2, Align::left, VAlign::top, 10}, 40, 20};
  s.footer = {180, bottom, Align::right, VAlign::bottom, 8};
  return s;
}

LedgerLayout a4_portrait_three() {
  LedgerLayout layout;
  layout.paper_width_mm = 210;
  layout.paper_height_mm = 297;
  layout.orientation = Orientation::portrait;

  TitlePageGeometry& title = layout.title_page;
  title.margin_x = title_page_margin_x;
  title.margin_y = title_page_margin_y;
  title.frame = {0, 0, 168, 264};
  title.rows = 6;
  title.title = {84, 22, Align::centre, VAlign::middle, 36};
  title.caption = {15, 0, Align::centre, VAlign::middle, 16};
  title.value = {99, 0, Align::centre, VAlign::middle, 16};
  title.row_text_below_middle = 1;
  title.value_columns = 48;
  title.value_rows = 6;

  AlbumPageGeometry& album = layout.album_page;
  album.margin_x = album_page_margin_x;
  album.margin_y = album_page_margin_y;
  album.header = {0, 2, 183, 11};
  album.page_label = {183, 258, Align::right, VAlign::top, 11};
  for (int i = 0; i < slots_per_page; ++i) album.page_slots.push_back(slot(i));
  return layout;
}

}  // namespace

const LedgerLayout& default_ledger_layout() {
  static const LedgerLayout layout = a4_portrait_three();
  return layout;
}
