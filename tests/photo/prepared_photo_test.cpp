/*
 * Runs whole photos through prepare_photo and judges the JPEG that comes out, mostly by decoding
 * it and probing pixels. The fixtures are gradients whose colour gives away the source position,
 * so a wrong turn, scale or padding shows as a wrong colour. Other tests compare bytes: between
 * threads, between a fresh and a reused PhotoWorkspace, and between two ways of scaling HEIC.
 * Failures are checked by the text of the exception. The shared font is used on the main thread
 * only, and the threaded test builds a font and a workspace for each thread.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>

#include "graphics/ledger_font.h"
#include "photo/heic_decode.h"
#include "photo/jpeg_codec.h"
#include "photo/photo_workspace.h"
#include "photo/prepared_photo.h"
#include "photo/resample.h"
#include "photo/scaled_size.h"
#include "platform/regular_file.h"
#include "support/jpeg_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/fifo_fixtures.h"
#include "support/japanese_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Loaded on the first call and kept until the program ends, so the many calls of prepare do not
// load the font again.
const LedgerFont& test_font() {
  static LedgerFont font(find_ledger_font());
  return font;
}

// Prepares with no board text and a workspace of its own, so nothing from an earlier photo can
// influence the result. Tests about reuse or boards call prepare_photo directly.
PreparedPhoto prepare(const fs::path& p) {
  PhotoWorkspace workspace;
  return prepare_photo({p, {}}, test_font(), workspace);
}

// Red and green of make_jpeg's gradient at the source point under an output pixel.
void expect_gradient(const DecodedRgb& out, int src_w, int src_h, int x, int y, int tolerance = 8) {
  // Maps pixel centres, not corners, hence the halves. For 640 pixels enlarged to 1440, x = 100
  // gives 100.5 x 640 / 1440 - 0.5 = 44.17, and the expected red is 255 x 44.17 / 639, about 17.6.
  // Both source sides must be at least 2, or the division below is by zero.
  double sx = (x + 0.5) * src_w / out.width - 0.5;
  double sy = (y + 0.5) * src_h / out.height - 0.5;
  const unsigned char* p = out.at(x, y);
  EXPECT_NEAR(p[0], 255.0 * sx / (src_w - 1), tolerance) << "red at " << x << "," << y;
  EXPECT_NEAR(p[1], 255.0 * sy / (src_h - 1), tolerance) << "green at " << x << "," << y;
}

TEST(DctScale, LeavesTheResamplerAShrinkOfAtLeastTwo) {
  // The denominator is the largest that still leaves the decoded picture at least twice the final
  // size. 5760 across for 1440 allows 1/2, which leaves 2880, exactly double; 1/4 would leave
  // 1440. 4032 stays at 1, because half of it is 2016, only 1.4 times the target.
  struct Case {
    int w, h, expected;
  } cases[] = {
      {4032, 3024, 1}, {3024, 4032, 1}, {2880, 2160, 1}, {5760, 4320, 2}, {8064, 6048, 2},
      {11520, 8640, 4}, {23040, 17280, 8}, {40000, 30000, 8}, {640, 480, 1}, {1440, 1080, 1},
      {5758, 4318, 1},  // 1/2 would leave 2879 across for 1440: a shrink just under 2
  };
  for (const Case& c : cases)
    EXPECT_EQ(dct_scale_denominator(c.w, c.h, scaled_size(c.w, c.h)), c.expected) << c.w << "x" << c.h;
}

TEST(PreparePhoto, JpegStandsUprightByItsOrientationWithTheBoardInTheChosenCorner) {
  // make_jpeg's gradient: red runs from 0 to 255 along the stored rows, green down the stored
  // columns. Each case names the (red, green) expected at the upright picture's corners.
  struct Rg {
    int red, green;
  };
  // The last two rows combine the Orientation with a further clockwise turn: 6 is a quarter turn,
  // and 90 degrees more give the same corners as orientation 3, while 1 turned by 270 matches
  // orientation 8.
  struct Case {
    int orientation, turn_degrees;
    int width, height;  // as placed
    // The top right corner is left out because the board covers it. The other three are enough to
    // tell all eight orientations apart.
    Rg top_left, bottom_left, bottom_right;
  } cases[] = {
      {1, 0, 1440, 1080, {0, 0}, {0, 255}, {255, 255}},
      {2, 0, 1440, 1080, {255, 0}, {255, 255}, {0, 255}},
      {3, 0, 1440, 1080, {255, 255}, {255, 0}, {0, 0}},
      {4, 0, 1440, 1080, {0, 255}, {0, 0}, {255, 0}},
      {5, 0, 1080, 1440, {0, 0}, {255, 0}, {255, 255}},
      {6, 0, 1080, 1440, {0, 255}, {255, 255}, {255, 0}},
      {7, 0, 1080, 1440, {255, 255}, {0, 255}, {0, 0}},
      {8, 0, 1080, 1440, {255, 0}, {0, 0}, {0, 255}},
      {6, 90, 1440, 1080, {255, 255}, {255, 0}, {0, 0}},  // 台帳の回転 after the Orientation
      {1, 270, 1080, 1440, {255, 0}, {0, 0}, {0, 255}},
  };
  TempDir dir;
  SignboardRequest board;
  board.corner = Corner::top_right;
  board.kouji_mei = "市道１号線舗装工事";
  for (const Case& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation) + " turned " + std::to_string(c.turn_degrees));
    // The name holds both numbers because orientations 1 and 6 occur twice with different turns.
    const fs::path p = make_jpeg(dir.path() / ("o" + std::to_string(c.orientation) + "_" +
                                              std::to_string(c.turn_degrees) + ".jpg"),
                                 800, 600, {92, exif_app1(ExifSpec({}, c.orientation))});
    // Kept to show that preparing a photo leaves the source file unchanged to the byte.
    const std::string before = read_file(p);
    PhotoWorkspace workspace;
    PhotoRequest request{p, board};
    request.turn_degrees = c.turn_degrees;
    const PreparedPhoto photo = prepare_photo(request, test_font(), workspace);
    EXPECT_EQ(read_file(p), before);
    EXPECT_EQ(photo.width, c.width);
    EXPECT_EQ(photo.height, c.height);
    const DecodedRgb out = decode_rgb(photo.jpeg);
    ASSERT_EQ(out.width, c.width);
    ASSERT_EQ(out.height, c.height);
    // Probes 12 pixels inside the edges, where the gradient has moved on by about 3 levels at
    // most. The tolerance of 24 takes in that and the loss from two JPEG encodings.
    const int right = out.width - 1 - 12, bottom = out.height - 1 - 12;
    for (auto [x, y, rg] : {std::tuple{12, 12, c.top_left}, {12, bottom, c.bottom_left}, {right, bottom, c.bottom_right}}) {
      EXPECT_NEAR(out.at(x, y)[0], rg.red, 24) << "red at " << x << "," << y;
      EXPECT_NEAR(out.at(x, y)[1], rg.green, 24) << "green at " << x << "," << y;
    }
    // The board's face fills the upright top right corner and no other.
    auto board_pixels = [&](int x0, int y0) {
      // Counts pixels near (1, 101, 99) in a 40 x 40 window. Green is close to 0 or 255 in every
      // corner of the gradient, so the photo itself cannot be mistaken for the board.
      int n = 0;
      for (int y = y0; y < y0 + 40; ++y)
        for (int x = x0; x < x0 + 40; ++x) {
          const unsigned char* px = out.at(x, y);
          n += std::abs(px[0] - 1) < 20 && std::abs(px[1] - 101) < 20 && std::abs(px[2] - 99) < 20;
        }
      return n;
    };
    // More than 800 of the 1600 pixels must have the face's colour, which leaves room for writing
    // or lines inside the window. The mirrored windows in the other corners must have none.
    EXPECT_GT(board_pixels(out.width - 100, 60), 800);
    EXPECT_EQ(board_pixels(60, 60), 0);
    EXPECT_EQ(board_pixels(60, out.height - 100), 0);
    EXPECT_EQ(board_pixels(out.width - 100, out.height - 100), 0);
  }
}

TEST(PreparePhoto, WritesNoExifBlockNoColourProfileAndNoFileBesideThePhoto) {
  TempDir dir;
  fs::path p = make_jpeg(dir.path() / "a.jpg", 800, 600, {90, exif_app1({{{tag_date_time, "2024:01:31 09:15:02"}}, 1})});
  PreparedPhoto photo = prepare(p);
  std::vector<int> markers = jpeg_header_markers(photo.jpeg);
  // 0xE1 is APP1, the segment that carries Exif, and 0xE2 is APP2, which carries ICC profiles. The
  // source has an Exif block, so the first check shows that it was not copied across.
  EXPECT_TRUE(std::find(markers.begin(), markers.end(), 0xE1) == markers.end());
  EXPECT_TRUE(std::find(markers.begin(), markers.end(), 0xE2) == markers.end());
  // 0xDA starts the scan. Finding it last shows that the list reaches the end of the header, so
  // the missing markers are really absent and not just unread.
  EXPECT_EQ(markers.back(), 0xDA);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(PreparePhoto, EnlargesSmallPhotosToTheExactSize) {
  TempDir dir;
  PreparedPhoto photo = prepare(make_jpeg(dir.path() / "small.jpg", 640, 480));
  EXPECT_EQ(photo.width, 1440);
  EXPECT_EQ(photo.height, 1080);
  DecodedRgb out = decode_rgb(photo.jpeg);
  for (auto [x, y] : {std::pair{100, 100}, {720, 540}, {1340, 980}}) expect_gradient(out, 640, 480, x, y);

  PreparedPhoto tiny = prepare(make_jpeg(dir.path() / "tiny.jpg", 7, 5));
  DecodedRgb tiny_out = decode_rgb(tiny.jpeg);
  EXPECT_EQ(tiny_out.width, 1440);
  // 1440 x 5 / 7 is 1028.57, and the height comes out as 1028, not 1029.
  EXPECT_EQ(tiny_out.height, 1028);
  // Odd sides: the codec's padding column and row must not be stretched into the picture.
  for (auto [x, y] : {std::pair{300, 200}, {720, 514}, {1100, 800}}) expect_gradient(tiny_out, 7, 5, x, y, 28);
}

TEST(PreparePhoto, ShrinksLargePhotosThroughTheDctScale) {
  TempDir dir;
  // Half scale leaves 3024 x 4032, still 2.8 times the final 1080 x 1440, and the resampler does
  // the rest. The gradient must keep its place through both steps.
  PreparedPhoto photo = prepare(make_jpeg(dir.path() / "big.jpg", 6048, 8064));
  DecodedRgb out = decode_rgb(photo.jpeg);
  // The probes below reach up to (980, 1340), so a picture of another size must end the test here.
  ASSERT_EQ(out.width, 1080);
  ASSERT_EQ(out.height, 1440);
  for (auto [x, y] : {std::pair{100, 100}, {540, 720}, {980, 1340}}) expect_gradient(out, 6048, 8064, x, y);
}

TEST(PreparePhoto, HeicPhotoIsPlacedUprightAsLibheifTurnsIt) {
  TempDir dir;
  // Stored landscape 128 x 96 with a quarter turn clockwise to show.
  fs::path p = write_heic(dir.path() / "IMG_0002.HEIC", 128, 96, {"", 6});
  PreparedPhoto photo = prepare(p);
  EXPECT_EQ(photo.width, 1080);
  EXPECT_EQ(photo.height, 1440);
  EXPECT_EQ(photo.shoot_date, "");
  DecodedRgb out = decode_rgb(photo.jpeg);
  // Turned clockwise: the stored top row (green 0) is the right column; red runs downwards.
  auto near = [](int v, int expected) { return std::abs(v - expected) <= 24; };
  // The stored bottom left corner, red 0 and green 255, arrives at the top left. A turn the other
  // way would bring the stored top right there instead, with red 255 and green 0.
  EXPECT_TRUE(near(out.at(40, 40)[0], 0) && near(out.at(40, 40)[1], 255));
  EXPECT_TRUE(near(out.at(1040, 40)[0], 0) && near(out.at(1040, 40)[1], 0));
  EXPECT_TRUE(near(out.at(40, 1400)[0], 255) && near(out.at(40, 1400)[1], 255));
  EXPECT_TRUE(near(out.at(1040, 1400)[0], 255) && near(out.at(1040, 1400)[1], 0));
}

TEST(PreparePhoto, DeepHeicIsBroughtToEightBits) {
  TempDir dir;
  fs::path p = dir.path() / "deep.heic";
  // Writing 10-bit HEVC needs an encoder built for it, which not every machine has. Only the
  // writing is inside the try, so a failure to prepare the photo still fails the test.
  try {
    write_heic(p, 128, 96, {"", 1, 10});
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no 10-bit HEVC encoder: " << e.what();
  }
  DecodedRgb out = decode_rgb(prepare(p).jpeg);
  EXPECT_NEAR(out.at(1400, 540)[0], 255, 24);
  // A quarter of full scale is about 256 in ten bits, and two bits fewer make it 64. Cutting off
  // the wrong bits would miss this value by far more than 16.
  EXPECT_NEAR(out.at(720, 540)[2], 64, 16);  // blue a quarter of full scale
}

TEST(PreparePhoto, HeicWithTransparencyIsLaidOntoWhite) {
  TempDir dir;
  // The left half opaque, the right half transparent (an iPhone's portrait cut-out).
  const PreparedPhoto photo = prepare(write_heic(dir.path() / "alpha.heic", 128, 96, {"", 1, 8, true}));
  EXPECT_EQ(photo.width, 1440);
  EXPECT_EQ(photo.height, 1080);
  const DecodedRgb out = decode_rgb(photo.jpeg);
  EXPECT_NEAR(out.at(100, 540)[0], 255 * 100 / 1440, 24);  // the gradient where it is opaque
  EXPECT_NEAR(out.at(100, 540)[2], 64, 16);
  // Column 1300 lies in the transparent half, which starts at 720. The bare gradient would show
  // red near 230, green near 127 and blue near 64 here, so all three channels prove the white.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.at(1300, 540)[c], 255, 12) << c;  // white behind the cut-out
}

TEST(PreparePhoto, HeicScaledFromLibheifsPlanesIsTheImageOfItsRgbCopy) {
  // The planes are scaled where libheif decoded them: byte for byte what scaling the photo's
  // whole RGB copy gives, turned as libheif turns it.
  TempDir dir;
  // One upright and one turned photo, so the shortcut is also compared where rows become columns.
  for (int orientation : {1, 6}) {
    const fs::path p = write_heic(dir.path() / ("o" + std::to_string(orientation) + ".heic"), 128, 96, {"", orientation});
    std::vector<unsigned char> bytes;
    read_regular_file(p, bytes, 1 << 20);
    PhotoWorkspace ws;
    // Takes the long way by hand: full RGB copy, cubic resampling, encoding. Size, quality and
    // encoder have to be those prepare_photo uses, because the results are compared as bytes; a
    // change to one of them there must be followed here.
    RgbImage whole, scaled;
    decode_heic(bytes.data(), bytes.size(), whole);
    resample_cubic(whole, scaled_size(whole.width, whole.height), scaled, ws);
    EXPECT_EQ(prepare(p).jpeg, encode_jpeg(scaled, photo_qual, ws)) << orientation;
  }
}

TEST(PreparePhoto, DamagedOrMissingPhotosFailWithTheirOwnText) {
  TempDir dir;
  std::vector<unsigned char> bytes = make_jpeg_bytes(400, 300);
  fs::path cut = dir.write("cut.jpg", std::string(bytes.begin(), bytes.begin() + bytes.size() / 2));
  fs::path text = dir.write("text.jpg", "not a photo");
  fs::path empty = dir.write("empty.jpg", "");
  // The literal is split after \x18 because the f of ftyp is a hex digit and would be read as part
  // of the escape. The length 24 is passed since the text contains zero bytes. 0x18 is also 24, so
  // the file is one complete ftyp box with nothing behind it.
  fs::path heic = dir.write("broken.heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24));
  for (const fs::path& p : {cut, text, empty, heic, dir.path() / "missing.jpg"}) {
    try {
      prepare(p);
      ADD_FAILURE() << p << " was prepared";
    } catch (const std::runtime_error& e) {
      EXPECT_STRNE(e.what(), "") << p;
    }
  }
}

TEST(PreparePhoto, GivesTheSameBytesOnSeveralThreadsAtOnce) {
  TempDir dir;
  fs::path a = make_jpeg(dir.path() / "a.jpg", 2000, 1500);
  fs::path b = make_jpeg(dir.path() / "b.jpg", 1500, 2000);
  // The reference bytes are made one after the other on the main thread, before any other thread
  // runs.
  std::vector<unsigned char> expected_a = prepare(a).jpeg, expected_b = prepare(b).jpeg;
  auto run = [&](const fs::path& p) {
    LedgerFont font(find_ledger_font());  // one per thread, as the workspace
    PhotoWorkspace workspace;
    std::vector<std::vector<unsigned char>> out;
    for (int i = 0; i < 3; ++i) out.push_back(prepare_photo({p, {}}, font, workspace).jpeg);
    return out;
  };
  // Without launch::async the library may put the work off until get() is called, and the two
  // photos would then be prepared one after the other.
  auto fa = std::async(std::launch::async, run, a);
  auto fb = std::async(std::launch::async, run, b);
  for (const auto& jpeg : fa.get()) EXPECT_EQ(jpeg, expected_a);
  for (const auto& jpeg : fb.get()) EXPECT_EQ(jpeg, expected_b);
}

TEST(PreparePhoto, OneWorkspaceGivesEachPhotoTheBytesAFreshOneGives) {
  // A worker keeps its workspace for a whole run: whatever one photo leaves in its buffers,
  // scalers and encoder (a larger photo, a photo that broke off mid-scale, a board drawn, the
  // RGB road of CMYK or HEIC) must not show in the next.
  TempDir dir;
  std::vector<unsigned char> cut = make_jpeg_bytes(2000, 1500);
  cut.resize(cut.size() / 2);
  // CMYK and greyscale sources make the same workspace switch between colour forms from one photo
  // to the next.
  const std::vector<unsigned char> cmyk = make_libjpeg_bytes({800, 600, LibjpegSpec::Form::cmyk, {0, 255, 0, 0}, true});
  const std::vector<unsigned char> grey = make_libjpeg_bytes({801, 601, LibjpegSpec::Form::grey});
  SignboardRequest board;
  board.corner = Corner::bottom_right;
  board.kouji_mei = "市道１号線舗装工事";
  // The order is part of the test. The cut photo stands between two of the same size, so anything
  // a broken-off decode leaves behind would show in landscape_again, and the 7 x 5 photo comes
  // after much larger ones that filled the buffers.
  const PhotoRequest requests[] = {
      {make_jpeg(dir.path() / "big.jpg", 6048, 8064), {}},
      {make_jpeg(dir.path() / "landscape.jpg", 2000, 1500), {}},
      {dir.write("cut.jpg", std::string(cut.begin(), cut.end())), {}},
      {make_jpeg(dir.path() / "landscape_again.jpg", 2000, 1500), {}},
      {make_jpeg(dir.path() / "boarded.jpg", 2000, 1500), board},
      {dir.write("cmyk.jpg", std::string(cmyk.begin(), cmyk.end())), {}},
      {write_heic(dir.path() / "turned.heic", 128, 96, {"", 6}), {}},
      {make_jpeg(dir.path() / "tiny.jpg", 7, 5), {}},
      {dir.write("grey.jpg", std::string(grey.begin(), grey.end())), {}},
      {make_jpeg(dir.path() / "portrait.jpg", 1500, 2000), board},
  };
  // The bytes of a fresh workspace, or the failure's text.
  auto outcome = [](const PhotoRequest& request, PhotoWorkspace& workspace) {
    // A failure is turned into bytes of its text, so the cut photo is compared like the others: it
    // must fail with the same message in a used workspace as in a fresh one.
    try {
      return prepare_photo(request, test_font(), workspace).jpeg;
    } catch (const std::runtime_error& e) {
      return std::vector<unsigned char>(e.what(), e.what() + std::strlen(e.what()));
    }
  };
  std::vector<std::vector<unsigned char>> fresh;
  for (const PhotoRequest& request : requests) {
    PhotoWorkspace workspace;
    fresh.push_back(outcome(request, workspace));
  }
  PhotoWorkspace kept;
  // The second round lets big.jpg, first in the list, follow the other photos too; in the first
  // round it meets an untouched workspace.
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(requests); ++i)
      EXPECT_TRUE(outcome(requests[i], kept) == fresh[i]) << requests[i].listed_path << " in round " << round;
}

}  // namespace

TEST(PreparePhoto, GreyscalePhotosStayGrey) {
  TempDir dir;
  // Odd sides too: a greyscale plane has no padding of its own.
  for (auto [w, h] : {std::pair{800, 600}, std::pair{801, 601}}) {
    std::vector<unsigned char> grey(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        grey[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>(255.0 * x / (w - 1));
    // The grey JPEG is written with TurboJPEG directly, as a single luma plane. With a null buffer
    // and no flags the library allocates the output itself, so tjFree has to release it, after
    // dir.write has taken the bytes.
    tjhandle t = tjInitCompress();
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(tjCompress2(t, grey.data(), w, 0, h, TJPF_GRAY, &bytes, &size, TJSAMP_GRAY, 95, 0), 0);
    fs::path p = dir.write("grey.jpg", std::string(reinterpret_cast<char*>(bytes), size));
    tjFree(bytes);
    tjDestroy(t);

    DecodedRgb out = decode_rgb(prepare(p).jpeg);
    ASSERT_EQ(out.width, 1440);
    // 801 x 601 is not exactly 4:3: 1440 x 601 / 801 is 1080.45, which still gives 1080.
    ASSERT_EQ(out.height, 1080) << w << "x" << h;
    for (auto [x, y] : {std::pair{100, 100}, {720, 540}, {1340, 980}}) {
      const unsigned char* px = out.at(x, y);
      // The same mapping between pixel centres as in expect_gradient. For 800 columns, x = 720
      // falls on source column 399.78 and expects 127.6.
      double expected = 255.0 * ((x + 0.5) * w / 1440 - 0.5) / (w - 1);
      EXPECT_NEAR(px[0], expected, 3) << w << "x" << h;
      EXPECT_NEAR(px[1], px[0], 2) << "no colour cast";
      EXPECT_NEAR(px[2], px[0], 2) << "no colour cast";
    }
  }
}

namespace {

// The failure text of preparing `path`, or "" when it was prepared.
std::string prepare_failure(const fs::path& path) {
  // Catches runtime_error only, so any other exception fails the calling test. An empty result
  // means the photo was prepared, which none of the callers expects.
  try {
    prepare(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(PreparePhoto, FifoNamedLikeAPhotoFailsWithItsKindInsteadOfBlocking) {
  TempDir dir;
  const fs::path fifo = dir.path() / "x.jpg";
  // Opening a FIFO for reading normally waits until a writer turns up, and there is none here, so
  // code that opened it like an ordinary file would hang the test.
  if (!make_fifo(fifo)) GTEST_SKIP() << "no FIFOs here";
  EXPECT_EQ(prepare_failure(fifo), "写真を開けません: 通常のファイルではありません (FIFO)");
  // The link is judged by what it points to: the message names a device, not a link.
  fs::create_symlink(some_device(), dir.path() / "y.jpg");
  EXPECT_EQ(prepare_failure(dir.path() / "y.jpg"), "写真を開けません: 通常のファイルではありません (デバイス)");
}

TEST(PreparePhoto, FailuresSayWhatWentWrongInJapaneseBeforeTheLibrarysDetail) {
  TempDir dir;
  struct Case {
    fs::path photo;
    std::string starts;  // the whole text when the library adds no detail
    bool whole;
  };
  const Case cases[] = {
      {dir.write("text.jpg", "not a photo"), "JPEGでもHEICでもありません", true},
      {dir.write("broken.heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24)),
       "HEIFファイルを読み込めません（", false},
  };
  // Where the library adds its own detail, only the Japanese beginning is fixed, but the text must
  // be longer than that, so the detail cannot go missing.
  for (const Case& c : cases) {
    const std::string failure = prepare_failure(c.photo);
    if (c.whole)
      EXPECT_EQ(failure, c.starts) << c.photo;
    else
      EXPECT_TRUE(failure.starts_with(c.starts) && failure.size() > c.starts.size()) << failure;
  }
}

TEST(PreparePhoto, BombAndCutPhotosFailWithTheirReason) {
  TempDir dir;
  // A real 16 x 16 picture whose header is then made to claim 65500 x 65500, about 4.29 billion
  // pixels against the limit of 200 million. The refusal names the claimed size, not the size of
  // the data.
  std::vector<unsigned char> bomb = make_libjpeg_bytes({16, 16, LibjpegSpec::Form::grey, {}, true, true});
  claim_jpeg_size(bomb, 65500, 65500);
  std::vector<unsigned char> cut = make_jpeg_bytes(1600, 1200);
  cut.resize(cut.size() / 2);
  // 0xFF 0xD9 is the end-of-image marker. With it the file closes properly although half the data
  // is missing, so looking at the last bytes would not reveal the cut.
  cut.insert(cut.end(), {0xFF, 0xD9});
  EXPECT_EQ(prepare_failure(dir.write("bomb.jpg", std::string(bomb.begin(), bomb.end()))),
            "画素数が多すぎます: 65500x65500 (上限 200000000 画素)");
  // Before, this one was placed with a flat grey lower half.
  EXPECT_EQ(prepare_failure(dir.write("cut.jpg", std::string(cut.begin(), cut.end()))),
            "JPEGを読み込めません: JPEGのデータが途中で切れています（Corrupt JPEG data: premature end of data segment）");
  // Cut off without a closing marker, as a copy that broke off leaves it.
  cut.resize(cut.size() - 2);
  const std::string truncated = prepare_failure(dir.write("truncated.jpg", std::string(cut.begin(), cut.end())));
  EXPECT_EQ(truncated, "JPEGを読み込めません: JPEGのデータが途中で切れています（Premature end of JPEG file）");
  EXPECT_EQ(english_outside_parentheses(truncated), "") << truncated;
}

TEST(PreparePhoto, CmykPhotoIsPlacedInItsColours) {
  TempDir dir;
  // Before, the whole run failed with "Unsupported color conversion request".
  const std::vector<unsigned char> red =
      make_libjpeg_bytes({800, 600, LibjpegSpec::Form::cmyk, {255, 0, 0, 255}, true});
  PreparedPhoto photo = prepare(dir.write("cmyk.jpg", std::string(red.begin(), red.end())));
  EXPECT_EQ(photo.width, 1440);
  EXPECT_EQ(photo.height, 1080);
  DecodedRgb out = decode_rgb(photo.jpeg);
  for (auto [x, y] : {std::pair{100, 100}, {720, 540}, {1340, 980}}) {
    EXPECT_NEAR(out.at(x, y)[0], 254, 4);
    EXPECT_NEAR(out.at(x, y)[1], 0, 4);
    EXPECT_NEAR(out.at(x, y)[2], 0, 4);
  }
}
