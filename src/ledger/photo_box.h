#pragma once
// A photo in its album slot: the box it is fitted into and the status line that reports it.
#include <string>

#include "ledger/ledger_layout.h"
#include "photo/scaled_size.h"

struct PhotoBox {
  double left_mm = 0;  // from the page's left edge
  double top_mm = 0;   // from the page's top edge
  double width_mm = 0;
  double height_mm = 0;
};
// The cell's box fitted to the scaled size at the cell's switch ratio, centred in the cell
// whose layout origin lies at the given margins.
PhotoBox photo_box(ScaledSize scaled, const PhotoCell& cell, double margin_x, double margin_y);

// "No. / Total : {n} / {total} ({pct}%) , 画像サイズ : {w}x{h} - 品質 : {q} 変更{board}"
std::string photo_status_line(int n, int total, ScaledSize scaled, int quality, bool board_drawn);
