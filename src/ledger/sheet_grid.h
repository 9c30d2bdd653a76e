#pragma once
// A ledger page as worksheet cells: the same contents the PDF draws, on a grid of columns and
// rows whose widths and heights are screen pixels at 96 dpi (the unit a workbook's rows and
// columns round to). Columns are the layout's, shared by every page of a sheet; rows are each
// page's own. Frames become cell borders, each text line one cell, and each photo an image
// anchored in its cell at the PDF's size. Pure: the workbook writer only copies the grid out.
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/page_contents.h"

inline constexpr double grid_px_per_mm = 96.0 / 25.4;

// The sheet's columns: the page x of the first column's left edge and each column's width.
struct SheetColumns {
  double left_mm = 0;
  std::vector<int> widths_px;
  std::vector<int> edges_px;  // widths_px.size() + 1 edges, the first 0
};

// Every x at which a title page or an album page of the layout puts a frame line or a text's
// cell edge, as columns.
SheetColumns sheet_columns(const LedgerLayout& layout);

// The page y of every page's first row (the top print margin) and the height of the rows that
// photos span, which is the sheet's default row height: the layout's memo line pitch.
double sheet_top_mm(const LedgerLayout& layout);
int photo_row_px(const LedgerLayout& layout);

enum Border : std::uint8_t { border_top = 1, border_bottom = 2, border_left = 4, border_right = 8 };

struct GridText {
  int row = 0;
  int first_col = 0;
  int last_col = 0;  // beyond first_col: the cells are merged
  std::string text;
  double size = 11;  // points
  Align align = Align::left;
  bool shrink = false;  // squeezed to the cells' width, as the header line
};

// A photo: the cell its top-left corner lies in, the offset from that cell's corner and its
// size, all in pixels at 96 dpi (the size as the PDF shows it, not rounded).
struct GridPhoto {
  int row = 0;
  int col = 0;
  int x_offset_px = 0;
  int y_offset_px = 0;
  double width_px = 0;
  double height_px = 0;
  int slot = 0;  // index of the slot among the page's
};

struct PageGrid {
  std::vector<int> row_heights_px;
  std::vector<std::uint8_t> borders;  // row-major, one Border set per cell
  std::vector<GridText> texts;
  std::vector<GridPhoto> photos;
  int columns = 0;
  std::uint8_t border_at(int row, int col) const {
    return borders[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(col)];
  }
};

PageGrid title_page_grid(const LedgerLayout& layout, const SheetColumns& columns, const TitlePageContents& page);
// The slots of one album page, in slot order; a slot without a photo box shows no photo.
PageGrid album_page_grid(const LedgerLayout& layout, const SheetColumns& columns,
                         const std::vector<SlotContents>& slots);
