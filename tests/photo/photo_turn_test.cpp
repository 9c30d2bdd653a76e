// Turning scaled planes: an odd side's padding stays outside the turned picture.
#include "photo/photo_turn.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <vector>

TEST(PhotoTurn, OddSidedPlanesTurnTheirOwnPixelsAndRepeatTheEdgeIntoThePadding) {
  // 3 x 3 luma, padded to 4 x 4 for 4:2:0 (padding 0xEE); chroma 2 x 2.
  YuvImage image;
  image.width = 3;
  image.height = 3;
  image.subsamp = TJSAMP_420;
  image.planes[0] = {1, 2, 3, 0xEE,  //
                     4, 5, 6, 0xEE,  //
                     7, 8, 9, 0xEE,  //
                     0xEE, 0xEE, 0xEE, 0xEE};
  image.planes[1] = {10, 20, 30, 40};
  image.planes[2] = {50, 60, 70, 80};
  YuvImage scratch;
  turn_planes(image, turn_of_orientation(6), scratch);  // a quarter clockwise
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.planes[0], (std::vector<unsigned char>{7, 4, 1, 1,  //
                                                         8, 5, 2, 2,  //
                                                         9, 6, 3, 3,  //
                                                         9, 6, 3, 3}));
  EXPECT_EQ(image.planes[1], (std::vector<unsigned char>{30, 10, 40, 20}));
  EXPECT_EQ(image.planes[2], (std::vector<unsigned char>{70, 50, 80, 60}));
}
