// The JPEG decoder: limits against hostile headers, lost data against harmless warnings, the
// planes the resampler receives, and the colour spaces that take the RGB road.
#include "photo/jpeg_decoder.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "photo/photo_limits.h"
#include "support/jpeg_fixtures.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Form = LibjpegSpec::Form;

// The failure text of decoding `jpeg` to planes, or "" when it decoded.
std::string planes_failure(const Bytes& jpeg, int denominator = 1) {
  // The decoder is built inside the try, so a refusal by its constructor is reported as well as a
  // failure while reading. An exception that is no std::runtime_error leaves the helper and fails
  // the calling test.
  try {
    YuvImage planes;
    JpegDecoder(jpeg.data(), jpeg.size()).read_planes(denominator, planes);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// A camera-sized photo whose data ends at the middle of its entropy-coded data.
Bytes cut_at_half(Bytes jpeg, bool close_with_eoi) {
  jpeg.resize(jpeg.size() / 2);
  // These two bytes are the EOI marker. With them the data stops at a marker, without them at the
  // end of the input, and libjpeg words its warning differently for each.
  if (close_with_eoi) jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

// A progressive photo cut in the middle of its last scan's data and closed with EOI.
Bytes cut_in_last_scan(Bytes jpeg) {
  size_t last_scan = 0;
  // The loop runs to the end so that the last SOS marker (FF DA) wins. Inside entropy-coded data
  // an FF byte is followed by a stuffed 00, so picture data is not taken for a marker.
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) last_scan = i;
  // Halfway between that marker and the end: with the last scan at 900 of 1000 bytes, 950 are
  // kept. The earlier scans stay whole, so only the refinement in the last one is lost.
  jpeg.resize((last_scan + jpeg.size()) / 2);
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

// The first restart marker renumbered, as a damaged sector would leave it.
Bytes misnumbered_restart(Bytes jpeg) {
  // Starting a third of the way in keeps the search clear of the header, whose tables may hold the
  // same byte pair by chance.
  for (size_t i = jpeg.size() / 3; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD7) {
      // The remainder keeps the number within the eight restart markers: RST0 becomes D3, and RST6
      // would wrap round to D1. The D3 is what the expected failure text names.
      jpeg[i + 1] = static_cast<unsigned char>(0xD0 + (jpeg[i + 1] - 0xD0 + 3) % 8);
      return jpeg;
    }
  throw std::runtime_error("no restart marker");
}

// Bytes that are no marker between two header segments: cameras leave such padding.
Bytes padded_before_a_marker(Bytes jpeg) {
  // Two bytes of SOI and two of the first marker come before the big-endian length, which counts
  // its own two bytes. A first segment of length 16 therefore ends at offset 20.
  const size_t after_first_segment = 4 + ((jpeg[4] << 8) | jpeg[5]);
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(after_first_segment), {0x00, 0x00, 0x00});
  return jpeg;
}

// TurboJPEG's own planes of the same photo, at 1/`denominator`.
YuvImage turbojpeg_planes(const Bytes& jpeg, int denominator = 1) {
  tjhandle h = tjInitDecompress();
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  tjDecompressHeader3(h, jpeg.data(), jpeg.size(), &width, &height, &subsamp, &colorspace);
  const tjscalingfactor scale{1, denominator};
  // TJSCALED rounds up, so 203 across at 1/2 becomes 102. The planes below are sized from the
  // scaled sides, which also tell TurboJPEG which scale to decode at.
  width = TJSCALED(width, scale);
  height = TJSCALED(height, scale);
  YuvImage out{width, height, subsamp, {}};
  unsigned char* planes[3] = {};
  // A greyscale file has a luma plane only; the other two stay empty and their pointers null.
  for (int i = 0; i < (subsamp == TJSAMP_GRAY ? 1 : 3); ++i) {
    out.planes[i].resize(static_cast<size_t>(tjPlaneWidth(i, width, subsamp)) * tjPlaneHeight(i, height, subsamp));
    planes[i] = out.planes[i].data();
  }
  // Null strides mean that rows are packed at exactly the plane's width, as the buffers above are
  // sized.
  const int status = tjDecompressToYUVPlanes(h, jpeg.data(), jpeg.size(), planes, width, nullptr, height, 0);
  // The handle is released before the status is looked at, so the throw does not leak it.
  tjDestroy(h);
  if (status != 0) throw std::runtime_error("TurboJPEG cannot decode the test photo");
  return out;
}

// An input that hands `jpeg` over `block` bytes at a time.
JpegDecoder::Input in_blocks(const Bytes& jpeg, size_t block) {
  // The photo is captured by reference and must outlive the decoder that reads it. The position
  // belongs to the closure, hence `mutable`, and each input can be read through once.
  return [&jpeg, block, at = size_t{0}]() mutable {
    // The last block may be short, and after it come empty spans, which stand for the end of the
    // input: 20 bytes in blocks of 7 arrive as 7, 7, 6 and then 0.
    const std::span<const unsigned char> next(jpeg.data() + at, std::min(block, jpeg.size() - at));
    at += next.size();
    return next;
  };
}

}  // namespace

TEST(JpegLimits, HeaderClaimingMorePixelsThanTheLimitIsRefusedBeforeDecoding) {
  // A few hundred bytes claiming 65500 x 65500: decoding it took 8.5 GB and most of a minute.
  Bytes bomb = make_libjpeg_bytes({16, 16, Form::grey, {}, true, true});
  claim_jpeg_size(bomb, 65500, 65500);
  ASSERT_LT(bomb.size(), 400u);
  // The time limit shows that the refusal comes from the header alone; the same message after a
  // full decode would fail here.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(planes_failure(bomb), "画素数が多すぎます: 65500x65500 (上限 200000000 画素)");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

  struct Case {
    int width, height;
    // The limit is on the product of the sides. 14142 x 14142 is 199,996,164 and passes, 14143 x
    // 14143 is 200,024,449 and does not; the long narrow pair lies just as close on either side.
    bool refused;
  } cases[] = {{14142, 14142, false}, {14143, 14143, true}, {65500, 3053, false}, {65500, 3054, true}};
  for (const Case& c : cases) {
    Bytes jpeg = make_libjpeg_bytes({16, 16, Form::grey});
    claim_jpeg_size(jpeg, c.width, c.height);
    bool refused = false;
    try {
      // Nothing is read beyond this point, so the refusal must come from the constructor, and
      // sizes within the limit must be accepted without pixel data to match them.
      JpegDecoder decoder(jpeg.data(), jpeg.size());
      EXPECT_EQ(decoder.width(), c.width);
    } catch (const std::runtime_error& e) {
      refused = std::string(e.what()).starts_with("画素数が多すぎます: ");
    }
    EXPECT_EQ(refused, c.refused) << c.width << "x" << c.height;
  }
}

// The ordinary progressive file comes first, to show that it is the number of scans and not the
// progressive form that is refused.
TEST(JpegLimits, ProgressiveJpegWithMoreScansThanTheLimitFails) {
  EXPECT_EQ(planes_failure(make_libjpeg_bytes({64, 48, Form::grey, {}, true, true})), "");
  const Bytes many = make_libjpeg_bytes({64, 48, Form::grey, {}, true, false, true});
  EXPECT_EQ(planes_failure(many), "JPEGを読み込めません: スキャンが 500 を超えています");
}

TEST(JpegDecoder, WarningThatMeansLostDataFailsThePhoto) {
  // Large enough that half of its bytes still holds the whole header, so the cut falls in the
  // picture data.
  const Bytes camera = make_jpeg_bytes(1600, 1200);
  struct Case {
    const char* what;
    Bytes jpeg;
    const char* failure;
  } cases[] = {
      {"cut at half", cut_at_half(camera, false), "JPEGを読み込めません: JPEGのデータが途中で切れています（Premature end of JPEG file）"},
      {"cut at half, closed with EOI", cut_at_half(camera, true),
       "JPEGを読み込めません: JPEGのデータが途中で切れています（Corrupt JPEG data: premature end of data segment）"},
      {"progressive, cut in its last scan", cut_in_last_scan(make_libjpeg_bytes({400, 300, Form::colour, {}, true, true})),
       "JPEGを読み込めません: JPEGのデータが途中で切れています（Corrupt JPEG data: premature end of data segment）"},
      {"restart marker out of order", misnumbered_restart(make_libjpeg_bytes({64, 48, Form::colour, {}, true, false, false, 1})),
       "JPEGを読み込めません: JPEGのデータが壊れています（Corrupt JPEG data: found marker 0xd3 instead of RST0）"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(planes_failure(c.jpeg), c.failure) << c.what;
    // Each way of reading is tried with a decoder of its own: both plane scales, RGB and the
    // read-through must all fail, so that no route lets a damaged photo pass.
    EXPECT_EQ(planes_failure(c.jpeg, 2), c.failure) << c.what << " at 1/2";
    RgbImage rgb;
    EXPECT_THROW(JpegDecoder(c.jpeg.data(), c.jpeg.size()).read_rgb(1, rgb), std::runtime_error) << c.what;
    EXPECT_THROW(JpegDecoder(c.jpeg.data(), c.jpeg.size()).read_through(8), JpegDataError) << c.what;
  }
}

TEST(JpegDecoder, ReadingThroughAtOneEighthPassesEveryPhotoThatDecodes) {
  // The CMYK and YCCK photos belong here although read_planes returns false for them: reading
  // through must pass whatever can be decoded by either road.
  for (const Bytes& jpeg : {make_jpeg_bytes(1600, 1200), padded_before_a_marker(make_jpeg_bytes(64, 48)),
                            make_libjpeg_bytes({64, 48, Form::grey, {}, true, true}),
                            make_libjpeg_bytes({64, 48, Form::cmyk, {10, 20, 30, 40}}),
                            make_libjpeg_bytes({64, 48, Form::ycck, {10, 20, 30, 40}})}) {
    JpegDecoder decoder(jpeg.data(), jpeg.size());
    EXPECT_NO_THROW(decoder.read_through(8));
  }
  Bytes bomb = make_libjpeg_bytes({16, 16, Form::grey});
  claim_jpeg_size(bomb, 65500, 65500);
  // Limits are reported by a type other than the JpegDataError of damaged files, so a caller can
  // tell the two apart. The pixel limit already strikes in the constructor.
  EXPECT_THROW(JpegDecoder(bomb.data(), bomb.size()), PhotoLimitExceeded);
  const Bytes many = make_libjpeg_bytes({64, 48, Form::grey, {}, true, false, true});
  EXPECT_THROW(JpegDecoder(many.data(), many.size()).read_through(8), PhotoLimitExceeded);
}

TEST(JpegDecoder, HarmlessWarningKeepsThePhotoAsItIs) {
  const Bytes clean = make_jpeg_bytes(64, 48);
  const Bytes padded = padded_before_a_marker(clean);
  YuvImage expected, got;
  JpegDecoder(clean.data(), clean.size()).read_planes(1, expected);
  // The three stray bytes lie between segments, where libjpeg skips them with a warning. No
  // picture data is lost, so the planes must match the clean file's byte for byte.
  ASSERT_TRUE(JpegDecoder(padded.data(), padded.size()).read_planes(1, got));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got.planes[i], expected.planes[i]) << "plane " << i;
}

TEST(JpegDecoder, PlanesAtFullScaleAreTurboJpegsPlanes) {
  struct Case {
    // The odd sides 37 x 23 are no multiple of the subsampling block, so these cases have padding
    // to check.
    int subsamp, width, height;
  } cases[] = {{TJSAMP_420, 64, 48}, {TJSAMP_420, 37, 23}, {TJSAMP_422, 37, 23}, {TJSAMP_444, 30, 20},
               {TJSAMP_440, 37, 23}, {TJSAMP_411, 37, 23}};
  for (const Case& c : cases) {
    const Bytes jpeg = turbojpeg_bytes(c.width, c.height, c.subsamp);
    const YuvImage expected = turbojpeg_planes(jpeg);
    YuvImage got;
    ASSERT_TRUE(JpegDecoder(jpeg.data(), jpeg.size()).read_planes(1, got));
    EXPECT_EQ(got.subsamp, c.subsamp);
    EXPECT_EQ(got.width, c.width);
    EXPECT_EQ(got.height, c.height);
    // Equal over the picture; the plane's padding repeats the last column and row.
    for (int i = 0; i < 3; ++i) {
      const int stride = tjPlaneWidth(i, c.width, c.subsamp), rows = tjPlaneHeight(i, c.height, c.subsamp);
      ASSERT_EQ(got.planes[i].size(), static_cast<size_t>(stride) * rows);
      // The picture's own samples in this plane: its share of the luma plane's, rounded up.
      const int luma_stride = tjPlaneWidth(0, c.width, c.subsamp), luma_rows = tjPlaneHeight(0, c.height, c.subsamp);
      // For 37 across in 4:2:0 the luma plane is 38 wide and the chroma plane 19. The picture's
      // share is (37 * 38 + 37) / 38 = 37 luma samples and (37 * 19 + 37) / 38 = 19 chroma
      // samples, so only luma has a padding column.
      const int across = (c.width * stride + luma_stride - 1) / luma_stride;
      const int down = (c.height * rows + luma_rows - 1) / luma_rows;
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < stride; ++x) {
          const size_t at = static_cast<size_t>(y) * stride + x;
          // Clamping makes padding compare with the last real sample: luma column 37 is held
          // against TurboJPEG's column 36. TurboJPEG's own padding may hold something else and is
          // not consulted.
          const size_t edge = static_cast<size_t>(std::min(y, down - 1)) * stride + std::min(x, across - 1);
          ASSERT_EQ(got.planes[i][at], expected.planes[i][edge])
              << c.subsamp << " " << c.width << "x" << c.height << " plane " << i << " at " << x << "," << y;
        }
    }
  }
}

TEST(JpegDecoder, DctScaledPlanesKeepTheFilesLayoutAsTurboJpegsDo) {
  // libjpeg scales 4:2:0 chroma by half as much as luma; its pairs are averaged back to 4:2:0,
  // within rounding of TurboJPEG's planes (which reach into libjpeg's internals for that).
  for (int subsamp : {TJSAMP_420, TJSAMP_422})
    for (int denominator : {2, 4, 8}) {
      SCOPED_TRACE(std::to_string(subsamp) + " at 1/" + std::to_string(denominator));
      const Bytes jpeg = make_jpeg_bytes(203, 149);  // smooth, as the comparison needs
      // The fixture is used as it stands for 4:2:0; the check of got.subsamp below would catch a
      // change of its layout.
      const Bytes recoded = subsamp == TJSAMP_420 ? jpeg : turbojpeg_bytes(203, 149, subsamp);
      const YuvImage expected = turbojpeg_planes(recoded, denominator);
      YuvImage got;
      ASSERT_TRUE(JpegDecoder(recoded.data(), recoded.size()).read_planes(denominator, got));
      EXPECT_EQ(got.subsamp, subsamp);
      EXPECT_EQ(got.width, expected.width);
      EXPECT_EQ(got.height, expected.height);
      for (int i = 0; i < 3; ++i) {
        const int stride = tjPlaneWidth(i, got.width, subsamp), rows = tjPlaneHeight(i, got.height, subsamp);
        ASSERT_EQ(got.planes[i].size(), static_cast<size_t>(stride) * rows);
        int worst = 0;
        // The picture's own samples, away from its last row and column.
        for (int y = 0; y < rows - 1; ++y)
          for (int x = 0; x < stride - 1; ++x) {
            const size_t at = static_cast<size_t>(y) * stride + x;
            worst = std::max(worst, std::abs(got.planes[i][at] - expected.planes[i][at]));
          }
        // Luma, and the chroma of 4:2:2, must match exactly. Only 4:2:0 chroma, averaged from
        // pairs, may differ by up to 2.
        EXPECT_LE(worst, i == 0 || subsamp != TJSAMP_420 ? 0 : 2) << "plane " << i;
      }
    }
}

TEST(JpegDecoder, GreyscalePlanesAreFourTwoZeroWithNeutralChroma) {
  const Bytes grey = make_libjpeg_bytes({37, 23, Form::grey});
  YuvImage planes;
  ASSERT_TRUE(JpegDecoder(grey.data(), grey.size()).read_planes(1, planes));
  EXPECT_EQ(planes.subsamp, TJSAMP_420);
  // The sides 37 x 23 are padded to even ones, 38 x 24, so that each chroma plane is exactly half
  // as wide and high, 19 x 12. The value 128 in those planes means no colour.
  ASSERT_EQ(planes.planes[0].size(), 38u * 24u);
  EXPECT_EQ(planes.planes[0][23 * 38 + 37], planes.planes[0][22 * 38 + 36]);  // corner repeated
  EXPECT_EQ(planes.planes[1], std::vector<unsigned char>(19 * 12, 128));
  EXPECT_EQ(planes.planes[2], std::vector<unsigned char>(19 * 12, 128));
}

TEST(JpegDecoder, CmykAndYcckBecomeRgb) {
  struct Case {
    const char* what;
    Form form;
    // The four samples as they lie in the file. In Adobe's form they are already inverted, so red
    // is 127 * 191 / 255 = 95; the plain form needs 255 - ink first, and (255 - 128) * (255 - 64)
    // / 255 gives the same 95.
    std::array<unsigned char, 4> stored;
    bool adobe;
    std::array<int, 3> rgb;
  } cases[] = {
      // Adobe's form, as Photoshop and Pillow write it: the inks inverted.
      {"adobe cmyk red", Form::cmyk, {255, 0, 0, 255}, true, {255, 0, 0}},
      {"adobe cmyk mixed", Form::cmyk, {127, 255, 191, 191}, true, {95, 191, 143}},
      {"adobe ycck red", Form::ycck, {255, 0, 0, 255}, true, {255, 0, 0}},
      {"adobe ycck mixed", Form::ycck, {127, 255, 191, 191}, true, {95, 191, 143}},
      {"plain cmyk red", Form::cmyk, {0, 255, 255, 0}, false, {255, 0, 0}},
      {"plain cmyk mixed", Form::cmyk, {128, 0, 64, 64}, false, {95, 191, 143}},
  };
  for (const Case& c : cases) {
    const Bytes jpeg = make_libjpeg_bytes({40, 30, c.form, c.stored, c.adobe});
    YuvImage planes;
    // False is not a failure: it tells the caller that the photo has no usable planes and must be
    // read with read_rgb, here by a fresh decoder.
    EXPECT_FALSE(JpegDecoder(jpeg.data(), jpeg.size()).read_planes(1, planes)) << c.what;
    RgbImage rgb;
    JpegDecoder(jpeg.data(), jpeg.size()).read_rgb(2, rgb);
    ASSERT_EQ(rgb.width, 20) << c.what;
    ASSERT_EQ(rgb.height, 15) << c.what;
    // The pixel in the middle, column 10 of row 7, in the 20 x 15 picture that 1/2 leaves of 40 x
    // 30. The tolerance of 4 allows for JPEG rounding.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb.rgb[(7 * 20 + 10) * 3 + i], c.rgb[i], 4) << c.what << " channel " << i;
  }
}

TEST(JpegDecoder, AJpegReadInBlocksDecodesAsItDoesInMemory) {
  const Bytes jpeg = make_jpeg_bytes(203, 149);
  YuvImage expected;
  ASSERT_TRUE(JpegDecoder(jpeg.data(), jpeg.size()).read_planes(2, expected));
  // Blocks of 1 and 7 bytes split markers, lengths and codes across calls, so the decoder has to
  // carry its state from one block to the next. The last size hands over everything at once.
  for (size_t block : {size_t{1}, size_t{7}, size_t{4096}, jpeg.size()}) {
    YuvImage got;
    ASSERT_TRUE(JpegDecoder(in_blocks(jpeg, block)).read_planes(2, got)) << block;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got.planes[i], expected.planes[i]) << block << " plane " << i;
  }

  // Input that ends early is lost data; input that fails passes its failure on.
  const Bytes half(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
  try {
    JpegDecoder(in_blocks(half, 1000)).read_through(8);
    ADD_FAILURE() << "a cut JPEG decoded";
  } catch (const JpegDataError& e) {
    EXPECT_STREQ(e.what(), "JPEGを読み込めません: JPEGのデータが途中で切れています（Premature end of JPEG file）");
  }
  // Two blocks of 100 bytes arrive, then the third call throws from inside the decoder's read.
  JpegDecoder::Input failing = [&jpeg, calls = 0]() mutable -> std::span<const unsigned char> {
    if (++calls > 2) throw std::runtime_error("Input/output error");
    return {jpeg.data() + (calls - 1) * 100, 100};
  };
  try {
    JpegDecoder(std::move(failing)).read_through(8);
    ADD_FAILURE() << "a failing read decoded";
  } catch (const JpegDataError&) {
    ADD_FAILURE() << "a failing read was taken for damage";
  } catch (const std::runtime_error& e) {
    // The input's own text must come through unchanged, without the prefix that damaged JPEGs get.
    EXPECT_STREQ(e.what(), "Input/output error");
  }
}
