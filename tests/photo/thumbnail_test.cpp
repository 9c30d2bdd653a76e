// The thumbnail operation: the one shrink-on-load rule at its edges, and a reason for a photo
// that gives no picture.
#include "photo/thumbnail.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "photo/blackboard.h"
#include "photo/jpeg_codec.h"
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(ThumbnailOperation, DecodesAtTheLargestScaleThatKeepsWhatIsAsked) {
  const struct {
    int width, height;
    ScaledSize least;
    int denominator;
  } cases[] = {
      {1280, 960, {160, 0}, 8},   // 160 wide at 1/8 exactly
      {1279, 960, {160, 0}, 8},   // libjpeg rounds up: still 160
      {1271, 960, {160, 0}, 4},   // 159 at 1/8
      {960, 1280, {0, 160}, 8},
      {1000, 1000, {160, 0}, 4},
      {100, 80, {160, 0}, 1},     // smaller than asked: whole
      {4000, 3000, {2880, 1918}, 1},  // the ledger's twice 1440 x 959
      {6000, 4000, {2880, 1918}, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dct_scale_keeping(c.width, c.height, c.least), c.denominator) << c.width << "x" << c.height;
  EXPECT_EQ(dct_scale_denominator(6000, 4000, {1440, 959}), 2);
}

TEST(ThumbnailOperation, GivesAReasonInsteadOfAPicture) {
  init_blackboard_reading();
  TempDir dir;
  const fs::path photo = make_jpeg(dir.path() / "photo.jpg", 1600, 1200);
  const PhotoThumbnail made = read_photo_thumbnail(photo, 160);
  EXPECT_EQ(made.image.width, 200);  // 1/8, the longer side kept at 160 at least
  EXPECT_EQ(made.image.height, 150);
  EXPECT_TRUE(made.failure.empty());

  const fs::path text = dir.path() / "text.jpg";
  std::ofstream(text) << "not a photo";
  for (const fs::path& broken : {text, dir.path() / "missing.jpg"}) {
    const PhotoThumbnail none = read_photo_thumbnail(broken, 160);
    EXPECT_TRUE(none.image.rgb.empty()) << broken;
    EXPECT_FALSE(none.failure.empty()) << broken;
  }
}

// The entry's 台帳の回転 comes turned in the picture itself, clockwise, after the upright one.
TEST(ThumbnailOperation, TurnsByTheLedgersTurn) {
  init_blackboard_reading();
  TempDir dir;
  const fs::path photo = make_jpeg(dir.path() / "photo.jpg", 1600, 1200);
  const RgbImage upright = read_photo_thumbnail(photo, 160).image;
  ASSERT_EQ(upright.width, 200);
  const auto at = [](const RgbImage& image, int x, int y) {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                               static_cast<std::size_t>(x));
    return std::array<unsigned char, 3>{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
  };
  const int w = upright.width, h = upright.height;
  const struct {
    int degrees, width, height;
    int x, y;  // where the upright picture's top-left pixel lands
  } cases[] = {{0, 200, 150, 0, 0}, {90, 150, 200, 149, 0}, {180, 200, 150, 199, 149}, {270, 150, 200, 0, 199}};
  for (const auto& c : cases) {
    const PhotoThumbnail turned = read_photo_thumbnail(photo, 160, c.degrees);
    ASSERT_EQ(turned.image.width, c.width) << c.degrees;
    ASSERT_EQ(turned.image.height, c.height) << c.degrees;
    EXPECT_EQ(at(turned.image, c.x, c.y), at(upright, 0, 0)) << c.degrees;
  }
  // A turn by 90 moves the upright picture's right edge to the bottom.
  const RgbImage quarter = read_photo_thumbnail(photo, 160, 90).image;
  EXPECT_EQ(at(quarter, 0, w - 1), at(upright, w - 1, h - 1));
}
