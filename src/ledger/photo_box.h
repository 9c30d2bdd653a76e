#pragma once
// A photo in its album slot: the box it is fitted into and the status line that reports it.
#include <string>

#include "photo/scaled_size.h"

struct PhotoBox {
  double left_mm = 0;  // from the page's left edge
  double top_mm = 0;   // from the page's top edge
  double width_mm = 0;
  double height_mm = 0;
};
// The 90 x 76 mm photo box fitted to the scaled size (switch at 0.84), centred on (x, y) in
// page coordinates with the given margins.
PhotoBox photo_box(ScaledSize scaled, double x, double y, double margin_x, double margin_y);

// "No. / Total : {n} / {total} ({pct}%) , 画像サイズ : {w}x{h} - 品質 : {q} 変更{board}"
std::string photo_status_line(int n, int total, ScaledSize scaled, int quality, bool board_drawn);
