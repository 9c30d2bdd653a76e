/*
 * Works out a photo's pixel size after scaling, its box on the page in millimetres, and the status
 * line reporting it. The box follows the proportions of the scaled size, not of the original, so
 * truncation in the first step carries into it.
 */
#include "photo/placement_math.h"

#include <stdexcept>

#include "photo/prepared_photo.h"
#include "text/decimal.h"

namespace {

constexpr double box_width_mm = 90;
constexpr double box_height_mm = 76;
// Deliberately not 76 / 90: boxes of ratio 0.84 to 0.8444 come out slightly wider than 90 mm.
constexpr double box_switch_ratio = 0.84;

}  // namespace

ScaledSize scaled_size(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::runtime_error("image has no pixels (" + std::to_string(width) + "x" + std::to_string(height) + ")");
  double aspect = static_cast<double>(height) / width;
  ScaledSize s;
  // Divide first, then multiply and truncate: 1611 x 1074 gives 959, not 960.
  if (aspect <= 1) {
    s.width = photo_width;
    s.height = static_cast<int>(height * (static_cast<double>(photo_width) / width));
  } else {
    s.width = static_cast<int>(width * (static_cast<double>(photo_width) / height));
    s.height = photo_width;
  }
  // Truncation can wipe out the short side of an extreme strip: with a long side of 1440, 3000 x 2
  // gives 2 * 0.48 = 0.96, hence 0. Refusing it here also keeps photo_box from dividing by a zero
  // width.
  if (s.width == 0 || s.height == 0)
    throw std::runtime_error("image " + std::to_string(width) + "x" + std::to_string(height) +
                             " scales to " + std::to_string(s.width) + "x" + std::to_string(s.height));
  return s;
}

PhotoBox photo_box(ScaledSize scaled, double x, double y, double margin_x, double margin_y) {
  double aspect = static_cast<double>(scaled.height) / scaled.width;
  PhotoBox box;
  // A 1440 x 1080 photo has aspect 0.75 and gets 90 x 67.5 mm; 1080 x 1440 has 1.33 and gets 57 x
  // 76 mm.
  if (aspect > box_switch_ratio) {
    box.height_mm = box_height_mm;
    box.width_mm = box_height_mm / aspect;
  } else {
    box.width_mm = box_width_mm;
    box.height_mm = box_width_mm * aspect;
  }
  // The point (x, y) is the box's centre, so half of each side is taken off to reach its top left
  // corner.
  box.left_mm = margin_x + x - box.width_mm / 2;
  box.top_mm = margin_y + y - box.height_mm / 2;
  return box;
}

std::string photo_status_line(int n, int total, ScaledSize scaled, int quality, bool board_drawn) {
  // Needs a nonzero total; the division is in floating point, so 1 of 3 reaches the rounding as
  // 33.33 and not as a truncated integer.
  std::string pct = round_half_up((100.0 / total) * n);
  return "No. / Total : " + std::to_string(n) + " / " + std::to_string(total) + " (" + pct + "%) , 画像サイズ : " +
         std::to_string(scaled.width) + "x" + std::to_string(scaled.height) + " - 品質 : " + std::to_string(quality) +
         " 変更" + (board_drawn ? " , 看板追加" : "");
}
