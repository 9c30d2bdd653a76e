// Today's ledger, the one place its numbers are written.
#include "ledger/layout_rules.h"

namespace {

constexpr double title_page_margin_x = 21;
constexpr double title_page_margin_y = 16;

constexpr int slots_per_page = 3;
// Slots are 80 mm tall and 6 mm apart, the first 4 mm below the layout origin.
constexpr double first_slot_top = 4;
constexpr double slot_pitch = 86;
constexpr double slot_height = 80;

SlotGeometry slot(int index) {
  const double top = slot_pitch * index + first_slot_top;
  const double bottom = top + slot_height;
  SlotGeometry s = slot_geometry({{0, top, 104, bottom}, 10, {108, top, 183, bottom}, 10, 8});
  // The box switches from width to height at 0.84, not at 76 / 90.
  s.photo.switch_ratio = 0.84;
  return s;
}

LedgerLayout a4_portrait_three() {
  LedgerLayout layout;
  layout.name = "A4縦 3枚";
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

  layout.album_page = album_page_of(183, layout.page_height_mm());
  for (int i = 0; i < slots_per_page; ++i) layout.album_page.page_slots.push_back(slot(i));
  return layout;
}

}  // namespace

const LedgerLayout& default_ledger_layout() {
  static const LedgerLayout layout = a4_portrait_three();
  return layout;
}
