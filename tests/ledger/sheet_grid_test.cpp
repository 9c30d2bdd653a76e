// A page as worksheet cells, for every layout: no two texts share a cell, a full memo keeps a
// row a line, in order; every
// photo's offset lies inside the cell it is anchored in, whose row has the sheet's default
// height; a page's rows and columns fit its paper.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ledger/sheet_grid.h"

namespace {

std::string memo_line(std::size_t slot, int line) { return "枠" + std::to_string(slot) + "行" + std::to_string(line); }

// Every slot of an album page with a memo of as many lines as its box holds, and a photo.
std::vector<SlotContents> full_page(const LedgerLayout& layout) {
  std::vector<SlotContents> slots;
  for (const SlotGeometry& g : layout.album_page.page_slots) {
    SlotContents s;
    s.margin_x = layout.album_page.margin_x;
    s.margin_y = layout.album_page.margin_y;
    std::string memo;
    for (int line = 0; line < g.memo.rows; ++line) memo += (line ? "," : "") + memo_line(slots.size(), line);
    s.memo = {memo, g.memo.text};
    s.footer = {"撮影日時：2024/05/01 10:00:0" + std::to_string(slots.size()), g.footer};
    const Box& c = g.photo.cell;
    s.photo_box = PhotoBox{s.margin_x + c.left + 2, s.margin_y + c.top + 2, g.photo.box_width, g.photo.box_height};
    slots.push_back(s);
  }
  return slots;
}

}  // namespace

TEST(SheetGrid, EveryLayoutsFullPageKeepsItsLinesPhotosAndPaper) {
  for (const LedgerLayout& layout : ledger_layouts()) {
    SCOPED_TRACE(layout.name);
    const SheetColumns columns = sheet_columns(layout);
    const std::vector<SlotContents> slots = full_page(layout);
    const PageGrid grid = album_page_grid(layout, columns, slots);

    // No two texts in one cell, where one would overwrite the other.
    std::map<std::string, const GridText*> cells;
    std::map<std::pair<int, int>, std::string> taken;
    for (const GridText& t : grid.texts) {
      cells.emplace(t.text, &t);
      const auto [at, fresh] = taken.emplace(std::make_pair(t.row, t.first_col), t.text);
      EXPECT_TRUE(fresh) << t.text << " and " << at->second;
    }
    for (std::size_t s = 0; s < slots.size(); ++s) {
      int last_row = -1;
      for (int line = 0; line < layout.album_page.page_slots[s].memo.rows; ++line) {
        const auto found = cells.find(memo_line(s, line));
        ASSERT_NE(found, cells.end()) << memo_line(s, line);
        EXPECT_GT(found->second->row, last_row) << memo_line(s, line);
        last_row = found->second->row;
      }
    }

    ASSERT_EQ(grid.photos.size(), slots.size());
    for (const GridPhoto& p : grid.photos) {
      EXPECT_GE(p.x_offset_px, 0);
      EXPECT_LT(p.x_offset_px, columns.widths_px[static_cast<std::size_t>(p.col)]);
      EXPECT_GE(p.y_offset_px, 0);
      EXPECT_LT(p.y_offset_px, grid.row_heights_px[static_cast<std::size_t>(p.row)]);
      // libxlsxwriter in constant-memory mode places images by the default row height.
      int spanned = 0, row = p.row;
      for (; spanned < p.y_offset_px + p.height_px; ++row) {
        EXPECT_EQ(grid.row_heights_px[static_cast<std::size_t>(row)], photo_row_px(layout)) << "row " << row;
        spanned += grid.row_heights_px[static_cast<std::size_t>(row)];
      }
    }
    int height = 0;
    for (int h : grid.row_heights_px) height += h;
    EXPECT_LT(sheet_top_mm(layout) + height / grid_px_per_mm, layout.page_height_mm());
    EXPECT_LT(columns.left_mm + columns.edges_px.back() / grid_px_per_mm, layout.page_width_mm());
  }
}
