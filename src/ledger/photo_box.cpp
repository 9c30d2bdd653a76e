/*
 * Fits a photo's proportions into the album's box, in page millimetres, and words the status line
 * for it.
 */
#include "ledger/photo_box.h"

#include "text/decimal.h"

namespace {

constexpr double box_width_mm = 90;
constexpr double box_height_mm = 76;
// Deliberately not 76 / 90: boxes of ratio 0.84 to 0.8444 come out slightly wider than 90 mm.
constexpr double box_switch_ratio = 0.84;

}  // namespace

PhotoBox photo_box(ScaledSize scaled, double x, double y, double margin_x, double margin_y) {
  double aspect = static_cast<double>(scaled.height) / scaled.width;
  PhotoBox box;
  // A tall photo fills the height, a wide one the width: 600x800 gives 57 x 76 mm, 800x600 gives
  // 90 x 67.5 mm. The scaled width must not be zero.
  if (aspect > box_switch_ratio) {
    box.height_mm = box_height_mm;
    box.width_mm = box_height_mm / aspect;
  } else {
    box.width_mm = box_width_mm;
    box.height_mm = box_width_mm * aspect;
  }
  box.left_mm = margin_x + x - box.width_mm / 2;
  box.top_mm = margin_y + y - box.height_mm / 2;
  return box;
}

std::string photo_status_line(int n, int total, ScaledSize scaled, int quality, bool board_drawn) {
  // `total` must not be zero.
  std::string pct = round_half_up((100.0 / total) * n);
  return "No. / Total : " + std::to_string(n) + " / " + std::to_string(total) + " (" + pct + "%) , 画像サイズ : " +
         std::to_string(scaled.width) + "x" + std::to_string(scaled.height) + " - 品質 : " + std::to_string(quality) +
         " 変更" + (board_drawn ? " , 看板追加" : "");
}
