/*
 * Checks the target size of a photo: the longer side becomes 1440, the other follows in
 * proportion, cut to whole pixels.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "photo/scaled_size.h"

namespace {

TEST(ScaledSize, LongerSideBecomes1440AndTheOtherIsTruncated) {
  struct Case {
    int w, h, expected_w, expected_h;
  } cases[] = {
      {4032, 3024, 1440, 1080}, {3024, 4032, 1080, 1440}, {1000, 1000, 1440, 1440}, {1920, 1080, 1440, 810},
      {640, 480, 1440, 1080},   {1611, 1074, 1440, 959},  {7, 5, 1440, 1028},       {5, 7, 1028, 1440},
      {1440, 1, 1440, 1},       {1, 1440, 1, 1440},       {1, 1, 1440, 1440},
  };
  // 1611 x 1074 is exactly 3:2, yet 959 is expected, so exact integer arithmetic, which gives 960,
  // would fail.
  for (const Case& c : cases) {
    ScaledSize s = scaled_size(c.w, c.h);
    EXPECT_EQ(s.width, c.expected_w) << c.w << "x" << c.h;
    EXPECT_EQ(s.height, c.expected_h) << c.w << "x" << c.h;
  }
}

TEST(ScaledSize, AShorterSideOfZeroIsAFailure) {
  EXPECT_THROW(scaled_size(1441 * 2, 1), std::runtime_error);
  // 1440 / 2000 is 0.72, cut to 0.
  EXPECT_THROW(scaled_size(1, 2000), std::runtime_error);
  EXPECT_THROW(scaled_size(0, 10), std::runtime_error);
}

}  // namespace
