#pragma once
// Sizes of a photo on its way to the page.
#include <string>

struct ScaledSize {
  int width = 0;
  int height = 0;
};
// Longer side to photo_width, the other truncated (1611 x 1074 -> 1440 x 959). Throws
// std::runtime_error when a side would be 0.
ScaledSize scaled_size(int width, int height);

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
