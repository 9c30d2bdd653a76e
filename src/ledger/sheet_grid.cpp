#include "ledger/sheet_grid.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "ledger/drawing.h"
#include "text/line_markup.h"
#include "text/utf8.h"

namespace {

// Edges closer than this are one: a cell narrower than half a millimetre holds nothing.
constexpr double edge_snap_mm = 0.5;
// Text rows' edges this close to another edge are taken onto it, so a text's row is not cut
// into slivers by the frame or by a neighbouring text.
constexpr int row_snap_px = 3;
// As drawing.cpp lifts a text block above its computed baseline.
constexpr double text_raise_mm = 1.5;
// Below a line's baseline, the share of its pitch that its row reaches: the descent and the
// cell's own padding, for bottom-aligned text to stand on the PDF's baseline.
constexpr double row_below_baseline = 0.2;

int to_px(double mm) { return static_cast<int>(std::lround(mm * grid_px_per_mm)); }

// A text's cells across, in page millimetres.
struct Span {
  double left = 0, right = 0;
};

// The title page's texts across: the title centred in the frame, each caption centred in the
// frame's left part, each value centred right of it.
Span title_span(const TitlePageGeometry& t) {
  const double half = std::min(t.title.x - t.frame.left, t.frame.right - t.title.x);
  return {t.margin_x + t.title.x - half, t.margin_x + t.title.x + half};
}
double caption_right(const TitlePageGeometry& t) { return std::min(2 * t.caption.x - t.frame.left, t.frame.right); }
Span caption_span(const TitlePageGeometry& t) { return {t.margin_x + t.frame.left, t.margin_x + caption_right(t)}; }
Span value_span(const TitlePageGeometry& t) {
  const double left = caption_right(t);
  return {t.margin_x + left, t.margin_x + std::min(2 * t.value.x - left, t.frame.right)};
}

int nearest_edge(const SheetColumns& columns, double page_x_mm) {
  const int px = to_px(page_x_mm - columns.left_mm);
  int best = 0;
  for (int i = 1; i < static_cast<int>(columns.edges_px.size()); ++i)
    if (std::abs(columns.edges_px[static_cast<std::size_t>(i)] - px) <
        std::abs(columns.edges_px[static_cast<std::size_t>(best)] - px))
      best = i;
  return best;
}

int column_count(const SheetColumns& columns) { return static_cast<int>(columns.widths_px.size()); }

// One text line waiting for its row: its vertical extent in pixels below the band's top, and
// the block of lines it belongs to.
struct PendingText {
  int top_px = 0, bottom_px = 0;
  GridText cell;
  int block = 0;
};

// Builds a page's rows from the edges its frames and texts ask for; photos' rows are a run
// of equal rows (the sheet's default height), which nothing else cuts.
class GridBuilder {
 public:
  GridBuilder(const SheetColumns& columns, double band_top_mm, int photo_row_px)
      : columns_(columns), band_top_mm_(band_top_mm), photo_row_px_(photo_row_px) {
    edges_.insert(0);
  }

  int y_px(double page_y_mm) const { return to_px(page_y_mm - band_top_mm_); }

  void add_photo_run(double top_mm, double bottom_mm) {
    const int start = std::max(0, y_px(top_mm));
    const int rows = std::max(1, (y_px(bottom_mm) - start + photo_row_px_ - 1) / photo_row_px_);
    runs_.push_back({start, start + rows * photo_row_px_});
    for (int k = 0; k <= rows; ++k) edges_.insert(start + k * photo_row_px_);
  }

  void add_line(const Segment& s, double margin_x, double margin_y) {
    segments_.push_back({s.x1 + margin_x, s.y1 + margin_y, s.x2 + margin_x, s.y2 + margin_y});
  }

  // A text block in line markup, each line a cell in `first_col`..`last_col`.
  void add_text(const PlacedText& t, double margin_y, int first_col, int last_col) {
    const std::vector<std::string> lines = split_line_markup(valid_utf8(t.text), "\u3000\u3000");
    const double n = static_cast<double>(lines.size());
    const double pitch = line_pitch_per_pt * t.place.size;
    const double top = margin_y + t.place.y;
    double last_baseline = top + n * pitch - text_raise_mm;
    if (t.place.v_align == VAlign::middle) last_baseline = top + n * pitch / 2 - text_raise_mm;
    if (t.place.v_align == VAlign::bottom) last_baseline = top - text_raise_mm;
    ++blocks_;
    for (std::size_t j = 0; j < lines.size(); ++j) {
      if (lines[j].empty()) continue;
      const double baseline = last_baseline - static_cast<double>(lines.size() - 1 - j) * pitch;
      add_line_text(baseline, pitch, {0, first_col, last_col, lines[j], t.place.size, t.place.align, false}, blocks_);
    }
  }

  void add_line_text(double baseline_mm, double pitch_mm, GridText cell, int block = 0) {
    const double bottom = baseline_mm + row_below_baseline * pitch_mm;
    int bottom_px = y_px(bottom), top_px = y_px(bottom - pitch_mm);
    // A line above the band's top moves down onto it.
    if (top_px < 0) {
      bottom_px -= top_px;
      top_px = 0;
    }
    texts_.push_back({top_px, bottom_px, std::move(cell), block});
  }

  void add_photo(const PhotoBox& box, int slot) {
    photos_.push_back({to_px(box.left_mm - columns_.left_mm), y_px(box.top_mm), box, slot});
  }

  PageGrid finish() {
    for (const Segment& s : segments_) {
      if (s.y1 != s.y2) continue;
      insert_edge(y_px(s.y1), 0);
    }
    for (const PendingText& t : texts_) {
      insert_edge(t.top_px, row_snap_px);
      insert_edge(t.bottom_px, row_snap_px);
    }
    const std::vector<int> edges(edges_.begin(), edges_.end());
    PageGrid grid;
    grid.columns = column_count(columns_);
    for (std::size_t i = 1; i < edges.size(); ++i) grid.row_heights_px.push_back(edges[i] - edges[i - 1]);
    const int rows = static_cast<int>(grid.row_heights_px.size());
    grid.borders.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(grid.columns), 0);

    // A block's lines keep their order and a row each, however its rows round.
    std::vector<int> last_row_of_block(static_cast<std::size_t>(blocks_) + 1, -1);
    for (const PendingText& t : texts_) {
      GridText cell = t.cell;
      cell.row = best_row(edges, t.top_px, t.bottom_px);
      if (t.block > 0) {
        int& last = last_row_of_block[static_cast<std::size_t>(t.block)];
        cell.row = std::min(std::max(cell.row, last + 1), rows - 1);
        last = cell.row;
      }
      grid.texts.push_back(std::move(cell));
    }
    for (const Segment& s : segments_) add_border(grid, edges, s);
    for (const PendingPhoto& p : photos_) {
      GridPhoto photo;
      photo.row = containing(edges, p.y_px);
      photo.col = containing(columns_.edges_px, p.x_px);
      photo.y_offset_px = p.y_px - edges[static_cast<std::size_t>(photo.row)];
      photo.x_offset_px = p.x_px - columns_.edges_px[static_cast<std::size_t>(photo.col)];
      photo.width_px = p.box.width_mm * grid_px_per_mm;
      photo.height_px = p.box.height_mm * grid_px_per_mm;
      photo.slot = p.slot;
      grid.photos.push_back(photo);
    }
    return grid;
  }

 private:
  struct Run {
    int start = 0, end = 0;
  };
  struct PendingPhoto {
    int x_px = 0, y_px = 0;
    PhotoBox box;
    int slot = 0;
  };

  bool inside_run(int px) const {
    return std::any_of(runs_.begin(), runs_.end(), [px](const Run& r) { return px > r.start && px < r.end; });
  }

  void insert_edge(int px, int snap) {
    if (px < 0 || inside_run(px)) return;
    auto next = edges_.lower_bound(px - snap);
    if (next != edges_.end() && *next <= px + snap) return;
    edges_.insert(px);
  }

  // The row sharing most of [top, bottom].
  static int best_row(const std::vector<int>& edges, int top, int bottom) {
    int best = 0, best_overlap = -1;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
      const int overlap = std::min(bottom, edges[i + 1]) - std::max(top, edges[i]);
      if (overlap > best_overlap) {
        best_overlap = overlap;
        best = static_cast<int>(i);
      }
    }
    return best;
  }

  // The cell between edges that holds `px`, the last one for a px beyond them.
  static int containing(const std::vector<int>& edges, int px) {
    const auto after = std::upper_bound(edges.begin(), edges.end(), px);
    const auto index = std::distance(edges.begin(), after) - 1;
    return static_cast<int>(std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(edges.size()) - 2));
  }

  static int nearest(const std::vector<int>& edges, int px) {
    int best = 0;
    for (std::size_t i = 1; i < edges.size(); ++i)
      if (std::abs(edges[i] - px) < std::abs(edges[static_cast<std::size_t>(best)] - px)) best = static_cast<int>(i);
    return best;
  }

  void add_border(PageGrid& grid, const std::vector<int>& row_edges, const Segment& s) const {
    const int rows = static_cast<int>(grid.row_heights_px.size());
    const auto mark = [&grid](int row, int col, std::uint8_t side) {
      grid.borders[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) +
                   static_cast<std::size_t>(col)] |= side;
    };
    if (s.x1 == s.x2) {
      const int edge = nearest_edge(columns_, s.x1);
      const int top = y_px(std::min(s.y1, s.y2)), bottom = y_px(std::max(s.y1, s.y2));
      for (int r = 0; r < rows; ++r) {
        const int a = row_edges[static_cast<std::size_t>(r)], b = row_edges[static_cast<std::size_t>(r) + 1];
        if (2 * (std::min(b, bottom) - std::max(a, top)) < b - a) continue;
        if (edge < grid.columns) mark(r, edge, border_left);
        else mark(r, edge - 1, border_right);
      }
    } else {
      const int edge = nearest(row_edges, y_px(s.y1));
      const int left = to_px(std::min(s.x1, s.x2) - columns_.left_mm);
      const int right = to_px(std::max(s.x1, s.x2) - columns_.left_mm);
      for (int c = 0; c < grid.columns; ++c) {
        const int middle = (columns_.edges_px[static_cast<std::size_t>(c)] +
                            columns_.edges_px[static_cast<std::size_t>(c) + 1]) / 2;
        if (middle < left || middle > right) continue;
        // The row below carries it: the row above may be the header line's merged cells, whose
        // first cell's borders frame the whole merge.
        if (edge < rows) mark(edge, c, border_top);
        else mark(edge - 1, c, border_bottom);
      }
    }
  }

  const SheetColumns& columns_;
  double band_top_mm_;
  int photo_row_px_;
  std::set<int> edges_;
  std::vector<Run> runs_;
  std::vector<Segment> segments_;  // page millimetres
  std::vector<PendingText> texts_;
  std::vector<PendingPhoto> photos_;
  int blocks_ = 0;
};

// The text's cells: from the edge at its anchor for left-aligned text, up to it for
// right-aligned text, and `span` for centred text.
std::pair<int, int> text_columns(const SheetColumns& columns, const TextPlace& place, double margin_x, Span span) {
  const int count = column_count(columns);
  const int anchor = nearest_edge(columns, margin_x + place.x);
  if (place.align == Align::left) return {std::min(anchor, count - 1), std::min(anchor, count - 1)};
  if (place.align == Align::right) return {std::max(anchor - 1, 0), std::max(anchor - 1, 0)};
  const int first = std::min(nearest_edge(columns, span.left), count - 1);
  return {first, std::max(first, nearest_edge(columns, span.right) - 1)};
}

Span box_span(const Box& box, double margin_x) { return {margin_x + box.left, margin_x + box.right}; }

}  // namespace

SheetColumns sheet_columns(const LedgerLayout& layout) {
  std::vector<double> xs;
  const TitlePageGeometry& t = layout.title_page;
  for (const Span& s : {title_span(t), caption_span(t), value_span(t)}) xs.insert(xs.end(), {s.left, s.right});
  xs.insert(xs.end(), {t.margin_x + t.frame.left, t.margin_x + t.frame.right});
  const AlbumPageGeometry& a = layout.album_page;
  const double mx = a.margin_x;
  xs.insert(xs.end(), {mx + a.header.x, mx + a.header.x + a.header.max_width, mx + a.page_label.x});
  for (const SlotGeometry& s : a.page_slots)
    xs.insert(xs.end(), {mx + s.number_column.left, mx + s.number_column.right, mx + s.photo.cell.right,
                         mx + s.memo.box.left, mx + s.memo.box.right, mx + s.memo.text.x, mx + s.footer.x});
  std::sort(xs.begin(), xs.end());
  SheetColumns columns;
  columns.left_mm = xs.front();
  double last = xs.front();
  columns.edges_px.push_back(0);
  for (double x : xs) {
    if (x - last < edge_snap_mm) continue;
    const int px = to_px(x - columns.left_mm);
    if (px <= columns.edges_px.back()) continue;
    columns.widths_px.push_back(px - columns.edges_px.back());
    columns.edges_px.push_back(px);
    last = x;
  }
  return columns;
}

double sheet_top_mm(const LedgerLayout& layout) {
  return std::min(layout.title_page.margin_y, layout.album_page.margin_y);
}

int photo_row_px(const LedgerLayout& layout) {
  const double size = layout.album_page.page_slots.front().memo.text.size;
  return std::max(1, to_px(line_pitch_per_pt * size));
}

PageGrid title_page_grid(const LedgerLayout& layout, const SheetColumns& columns, const TitlePageContents& page) {
  const TitlePageGeometry& t = layout.title_page;
  GridBuilder grid(columns, sheet_top_mm(layout), photo_row_px(layout));
  for (const Segment& s : page.lines) grid.add_line(s, page.margin_x, page.margin_y);
  // The title, then each row's caption and value.
  for (std::size_t i = 0; i < page.texts.size(); ++i) {
    const Span span = i == 0 ? title_span(t) : i % 2 == 1 ? caption_span(t) : value_span(t);
    const auto [first, last] = text_columns(columns, page.texts[i].place, page.margin_x, span);
    grid.add_text(page.texts[i], page.margin_y, first, last);
  }
  return grid.finish();
}

PageGrid album_page_grid(const LedgerLayout& layout, const SheetColumns& columns,
                         const std::vector<SlotContents>& slots) {
  GridBuilder grid(columns, sheet_top_mm(layout), photo_row_px(layout));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const SlotContents& slot = slots[i];
    const SlotGeometry& geometry = layout.album_page.page_slots.at(i);
    const PhotoCell& cell = geometry.photo;
    const double inset_y = (cell.cell.bottom - cell.cell.top - cell.box_height) / 2;
    grid.add_photo_run(slot.margin_y + cell.cell.top + inset_y, slot.margin_y + cell.cell.bottom - inset_y);
    for (const Segment& s : slot.frame) grid.add_line(s, slot.margin_x, slot.margin_y);

    const auto place = [&](const PlacedText& text, Span span) {
      const auto [first, last] = text_columns(columns, text.place, slot.margin_x, span);
      grid.add_text(text, slot.margin_y, first, last);
    };
    place(slot.number, box_span(geometry.number_column, slot.margin_x));
    place(slot.memo, {});
    place(slot.footer, {});
    if (slot.page_label) place(*slot.page_label, {});
    if (i == 0) {
      // One header line a page, squeezed into its width.
      const LinePlace& h = slot.header.place;
      const int first = std::min(nearest_edge(columns, slot.margin_x + h.x), column_count(columns) - 1);
      const int last = std::max(first, nearest_edge(columns, slot.margin_x + h.x + h.max_width) - 1);
      if (!slot.header.text.empty())
        grid.add_line_text(slot.margin_y + h.y, line_pitch_per_pt * h.size,
                           {0, first, last, valid_utf8(slot.header.text), h.size, Align::left, true});
    }
    if (slot.photo_box) grid.add_photo(*slot.photo_box, static_cast<int>(i));
  }
  return grid.finish();
}
