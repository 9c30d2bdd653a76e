// The photo view's thumbnails: a camera's EXIF thumbnail when it is large enough, else the photo
// decoded at a DCT scale; the blackboard mark from the same reading; nothing thrown for a photo
// that cannot be shown.
#include "app/photo_view_thumbnails.h"

#include <gtest/gtest.h>

#include <fstream>

#include "photo/blackboard.h"
#include "support/jpeg_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"
#include "support/xmp_fixtures.h"

namespace fs = std::filesystem;

namespace {

// `keep`: the thumbnail's first bytes only, a damaged one, when not 0.
std::string exif_with_thumbnail(int width, int height, std::size_t keep = 0) {
  ExifSpec exif({{tag_make, "Camera"}});
  const std::vector<unsigned char> thumbnail = make_jpeg_bytes(width, height);
  exif.thumbnail.assign(thumbnail.begin(), keep ? thumbnail.begin() + static_cast<long>(keep) : thumbnail.end());
  return exif_app1(exif);
}

}  // namespace

TEST(PhotoViewThumbnail, TakesTheExifThumbnailOnlyWhenItIsLargeEnough) {
  init_blackboard_reading();
  TempDir dir;
  struct Case {
    const char* name;
    std::string app1;
    int width, height;  // of the photo itself
    bool from_exif;
    int thumbnail_width, thumbnail_height;
  };
  // A square photo tells the two apart: its EXIF thumbnails are 4:3.
  const Case cases[] = {
      {"exif_160", exif_with_thumbnail(160, 120), 1000, 1000, true, 160, 120},
      {"exif_320", exif_with_thumbnail(320, 240), 1000, 1000, true, 160, 120},
      {"exif_too_small", exif_with_thumbnail(120, 90), 1000, 1000, false, 160, 160},
      {"exif_damaged", exif_with_thumbnail(160, 120, 700), 1000, 1000, false, 160, 160},
      {"no_thumbnail", exif_app1(ExifSpec({{tag_make, "Camera"}})), 1000, 1000, false, 160, 160},
      {"no_exif", "", 1600, 1200, false, 160, 120},
      {"small_photo", "", 100, 80, false, 100, 80},
  };
  for (const Case& c : cases) {
    JpegOptions options;
    options.app1 = c.app1;
    const fs::path photo = make_jpeg(dir.path() / (std::string(c.name) + ".jpg"), c.width, c.height, options);
    const Thumbnail thumbnail = make_thumbnail(photo);
    EXPECT_EQ(thumbnail.from_exif, c.from_exif) << c.name;
    EXPECT_EQ(thumbnail.image.size(), QSize(c.thumbnail_width, c.thumbnail_height)) << c.name;
    EXPECT_FALSE(thumbnail.blackboard) << c.name;
  }
}

TEST(PhotoViewThumbnail, StandsUprightAsTheLedgerPlacesThePhoto) {
  init_blackboard_reading();
  TempDir dir;
  // Stored landscape with Orientation 6: upright, the stored bottom left (red 0, green 255)
  // is the top left, whether the EXIF thumbnail or the photo is shown.
  ExifSpec with_thumbnail({}, 6);
  const std::vector<unsigned char> small = make_jpeg_bytes(160, 120);
  with_thumbnail.thumbnail.assign(small.begin(), small.end());
  const struct {
    const char* name;
    std::string app1;
    bool from_exif;
  } cases[] = {{"exif_thumbnail", exif_app1(with_thumbnail), true}, {"decoded", exif_app1(ExifSpec({}, 6)), false}};
  for (const auto& c : cases) {
    const fs::path photo = make_jpeg(dir.path() / (std::string(c.name) + ".jpg"), 1600, 1200, {90, c.app1});
    const Thumbnail thumbnail = make_thumbnail(photo);
    EXPECT_EQ(thumbnail.from_exif, c.from_exif) << c.name;
    ASSERT_EQ(thumbnail.image.size(), QSize(120, 160)) << c.name;
    const QColor top_left = thumbnail.image.pixelColor(4, 4);
    EXPECT_LT(top_left.red(), 40) << c.name;
    EXPECT_GT(top_left.green(), 215) << c.name;
  }
  // A HEIC's EXIF Orientation is libheif's rotation already: it is not applied a second time.
  const fs::path heic = write_heic(dir.path() / "upright.heic", 128, 96, {exif_app1(ExifSpec({}, 6)), 6});
  const Thumbnail upright = make_thumbnail(heic);
  ASSERT_EQ(upright.image.size(), QSize(96, 128));
  EXPECT_LT(upright.image.pixelColor(4, 4).red(), 40);
  EXPECT_GT(upright.image.pixelColor(4, 4).green(), 215);
}

TEST(PhotoViewThumbnail, MarksABlackboardAndShowsNothingOfAPhotoThatCannotBeRead) {
  init_blackboard_reading();
  TempDir dir;
  const fs::path board = make_blackboard_jpeg(dir.path() / "board.jpg", blackboard_packet({{"Title", "配筋"}}),
                                              exif_with_thumbnail(160, 120), 640, 480);
  const Thumbnail marked = make_thumbnail(board);
  EXPECT_TRUE(marked.blackboard);
  EXPECT_TRUE(marked.from_exif);

  std::vector<unsigned char> cut = make_jpeg_bytes(640, 480);
  const fs::path cut_photo = dir.path() / "cut.jpg";
  std::ofstream(cut_photo, std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), 600);
  const fs::path text = dir.path() / "text.jpg";
  std::ofstream(text) << "not a photo";
  for (const fs::path& broken : {cut_photo, text, dir.path() / "missing.jpg", dir.path()}) {
    const Thumbnail none = make_thumbnail(broken);
    EXPECT_TRUE(none.image.isNull()) << broken;
    EXPECT_FALSE(none.from_exif) << broken;
  }
}
