/*
 * Computes where a photo lands in its cell and the progress text that reports it.
 */
#include "ledger/photo_box.h"

#include "text/decimal.h"

PhotoBox photo_box(ScaledSize scaled, const PhotoCell& cell, double margin_x, double margin_y) {
  const double x = (cell.cell.left + cell.cell.right) / 2;
  const double y = (cell.cell.top + cell.cell.bottom) / 2;
  // The cast avoids integer division, which would give every landscape photo aspect 0. In a 100 by
  // 75 box with switch ratio 0.75, a 900x1200 photo has aspect 1.33, so it takes height 75 and
  // width 56.25.
  double aspect = static_cast<double>(scaled.height) / scaled.width;
  PhotoBox box;
  // A switch ratio below the box's own height-to-width ratio makes the boxes between the two a
  // little wider than the cell's box.
  if (aspect > cell.switch_ratio) {
    box.height_mm = cell.box_height;
    box.width_mm = cell.box_height / aspect;
  } else {
    box.width_mm = cell.box_width;
    box.height_mm = cell.box_width * aspect;
  }
  box.left_mm = margin_x + x - box.width_mm / 2;
  box.top_mm = margin_y + y - box.height_mm / 2;
  return box;
}

std::string photo_status_line(int n, int total, ScaledSize scaled, int quality, bool board_drawn) {
  // Dividing as integers would end a run of 3 photos at 99%.
  std::string pct = round_half_up((100.0 / total) * n);
  return "No. / Total : " + std::to_string(n) + " / " + std::to_string(total) + " (" + pct + "%) , 画像サイズ : " +
         std::to_string(scaled.width) + "x" + std::to_string(scaled.height) + " - 品質 : " + std::to_string(quality) +
         " 変更" + (board_drawn ? " , 看板追加" : "");
}
