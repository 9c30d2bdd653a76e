// The thumbnail operation: the one shrink-on-load rule at its edges, and a reason for a photo
// that gives no picture.
#include "photo/thumbnail.h"

#include <gtest/gtest.h>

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
