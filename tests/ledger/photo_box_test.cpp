/*
 * Checks the size and position that photo_box gives a photo in its cell, in millimetres, and the
 * exact text of photo_status_line.
 */
#include "ledger/photo_box.h"

#include <gtest/gtest.h>

namespace {

const PhotoCell& first_cell() { return default_ledger_layout().album_page.page_slots.front().photo; }

TEST(PhotoBox, FitsTheBoxWithTheSwitchAt084) {
  // Height over width decides the side that is fixed. 1440x1209 gives 0.8396, so the width is 90
  // and the height 75.5625; 1440x1212 gives 0.8417, so the height is 76 and the width 90.30,
  // slightly over 90.
  struct Case {
    int w, h;
    double box_w, box_h;
  } cases[] = {
      {1440, 1080, 90, 67.5},        {1080, 1440, 57, 76},           {1440, 1440, 76, 76},
      {1440, 810, 90, 50.625},       {1440, 1209, 90, 75.5625},      {1440, 1212, 76 / (1212.0 / 1440), 76},
      {1440, 1210, 76 / (1210.0 / 1440), 76}, {1440, 1216, 90, 76},
  };
  for (const Case& c : cases) {
    PhotoBox b = photo_box({c.w, c.h}, first_cell(), 0, 0);
    EXPECT_NEAR(b.width_mm, c.box_w, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(b.height_mm, c.box_h, 1e-9) << c.w << "x" << c.h;
  }
  EXPECT_NEAR(photo_box({1440, 1212}, first_cell(), 0, 0).width_mm, 90.30, 0.005);
  EXPECT_NEAR(photo_box({1440, 1210}, first_cell(), 0, 0).width_mm, 90.45, 0.005);
}

TEST(PhotoBox, IsCentredInItsCellAfterTheMargins) {
  // The cell runs from 10 to 104 across and 90 to 170 down, so its centre is (57, 130); half of
  // the 90 x 67.5 box is then taken off.
  const PhotoCell cell{{10, 90, 104, 170}, 90, 76, 0.84};
  PhotoBox b = photo_box({1440, 1080}, cell, 14, 16);
  EXPECT_DOUBLE_EQ(b.left_mm, 14 + 57 - 45);
  EXPECT_DOUBLE_EQ(b.top_mm, 16 + 130 - 33.75);
}

TEST(PhotoStatusLine, RoundsHalfUpOnTheShortestDecimalText) {
  EXPECT_EQ(photo_status_line(1, 8, {1440, 1080}, 85, false),
            "No. / Total : 1 / 8 (13%) , 画像サイズ : 1440x1080 - 品質 : 85 変更");
  // The last argument adds the closing 看板追加 part.
  EXPECT_EQ(photo_status_line(145, 232, {1080, 1440}, 85, true),
            "No. / Total : 145 / 232 (62%) , 画像サイズ : 1080x1440 - 品質 : 85 変更 , 看板追加");
  EXPECT_EQ(photo_status_line(3, 3, {1440, 959}, 85, false),
            "No. / Total : 3 / 3 (100%) , 画像サイズ : 1440x959 - 品質 : 85 変更");
}

}  // namespace
