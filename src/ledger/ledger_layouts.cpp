// The layouts beside today's: detail photos two a page, material and overview photos six a
// page, before-and-after pairs side by side on a landscape page.
#include "ledger/layout_rules.h"

namespace {

constexpr double portrait_content_width = 183;
constexpr double landscape_content_width = 269;

// The paper, and the title page, of today's ledger.
LedgerLayout portrait(const char* name) {
  LedgerLayout layout;
  layout.name = name;
  layout.paper_width_mm = default_ledger_layout().paper_width_mm;
  layout.paper_height_mm = default_ledger_layout().paper_height_mm;
  layout.orientation = Orientation::portrait;
  layout.title_page = default_ledger_layout().title_page;
  layout.album_page = album_page_of(portrait_content_width, layout.page_height_mm());
  return layout;
}

// Two slots of 123 mm stacked 6 mm apart, the photo cell beside a narrow memo box.
LedgerLayout a4_portrait_two() {
  LedgerLayout layout = portrait("A4縦 2枚");
  for (int i = 0; i < 2; ++i) {
    const double top = 129.0 * i + 4, bottom = top + 123;
    layout.album_page.page_slots.push_back(
        slot_geometry({{0, top, 134, bottom}, 10, {138, top, portrait_content_width, bottom}, 10, 8}));
  }
  return layout;
}

// Two columns of three rows as today's slots, numbered left to right, then down; the memo box
// under the photo cell.
LedgerLayout a4_portrait_six() {
  LedgerLayout layout = portrait("A4縦 6枚");
  for (int i = 0; i < 6; ++i) {
    const double left = 93.5 * (i % 2), right = left + 89.5;
    const double top = 86.0 * (i / 2) + 4, bottom = top + 80;
    layout.album_page.page_slots.push_back(
        slot_geometry({{left, top, right, top + 46}, 8, {left, bottom - 32, right, bottom}, 8, 7}));
  }
  return layout;
}

// Two slots side by side, left then right, the memo box under the photo cell; its own title
// page, wider and lower than today's.
LedgerLayout a4_landscape_two() {
  LedgerLayout layout;
  layout.name = "A4横 2枚";
  layout.paper_width_mm = default_ledger_layout().paper_width_mm;
  layout.paper_height_mm = default_ledger_layout().paper_height_mm;
  layout.orientation = Orientation::landscape;

  TitlePageGeometry& title = layout.title_page;
  title.margin_x = 21;
  title.margin_y = 16;
  title.frame = {0, 0, 255, 170};
  title.rows = 6;
  const double row_height = 170.0 / 6;
  title.title = {255.0 / 2, row_height / 2, Align::centre, VAlign::middle, 36};
  title.caption = {22, 0, Align::centre, VAlign::middle, 16};
  title.value = {138, 0, Align::centre, VAlign::middle, 16};
  title.row_text_below_middle = 1;
  // 72 bytes at 16 pt are 203 mm, centred on x 138: clear of the captions and inside the frame,
  // where 96 would run 8 mm past either side.
  title.value_columns = 72;
  title.value_rows = 4;

  layout.album_page = album_page_of(landscape_content_width, layout.page_height_mm());
  for (int i = 0; i < 2; ++i) {
    const double left = 136.5 * i, right = left + 132.5;
    layout.album_page.page_slots.push_back(
        slot_geometry({{left, 4, right, 96}, 10, {left, 100, right, 167}, 10, 8}));
  }
  return layout;
}

}  // namespace

const std::vector<LedgerLayout>& ledger_layouts() {
  static const std::vector<LedgerLayout> layouts = {default_ledger_layout(), a4_portrait_two(), a4_portrait_six(),
                                                    a4_landscape_two()};
  return layouts;
}
