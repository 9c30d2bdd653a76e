#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "photo/jpeg_codec.h"
#include "photo/photo_workspace.h"
#include "photo/plane_scaler.h"
#include "photo/resample.h"
#include "support/jpeg_fixtures.h"

namespace {

using Plane = std::vector<unsigned char>;

Plane make_plane(ScaledSize size, const std::function<int(int, int)>& value) {
  Plane plane(static_cast<size_t>(size.width) * size.height);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      plane[static_cast<size_t>(y) * size.width + x] = static_cast<unsigned char>(value(x, y));
  return plane;
}

// Where the centre of output pixel `o` of `to` lies among `from` input pixels.
double source_position(int o, int from, int to) { return (o + 0.5) * from / to - 0.5; }

// A ramp 0..255 along one axis of `from` pixels, read at input position p (flat beyond the ends).
double ramp_at(double p, int from) { return from == 1 ? 100 : 255 * std::clamp(p, 0.0, from - 1.0) / (from - 1); }

Plane scale(const Plane& in, ScaledSize from, ScaledSize to) {
  Plane out(static_cast<size_t>(to.width) * to.height);
  PlaneScaler(from, to).scale(in.data(), from.width, out.data(), to.width);
  return out;
}

Plane turned_half(const Plane& plane) { return Plane(plane.rbegin(), plane.rend()); }

TEST(PlaneScaler, KeepsPixelCentresAlignedOnEachAxisByItsOwnFactor) {
  struct Case {
    ScaledSize from, to;
  } cases[] = {
      {{4032, 3024}, {1440, 1080}},  // camera photo
      {{2016, 1512}, {720, 540}},    // its chroma
      {{640, 480}, {1440, 1080}},    // enlarged
      {{1000, 1}, {1440, 1}},        // a one-pixel line: one axis grows, the other stays
      {{1, 1000}, {1, 1440}},
      {{2000, 9}, {1440, 6}},        // one axis shrinks while the other...
      {{9, 2000}, {12, 1440}},       // ...grows
      {{7, 5}, {1440, 1028}},        // a 7 x 5 photo
      {{1440, 1080}, {1440, 1080}},  // same size: a copy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.width) + "x" + std::to_string(c.from.height) + " to " +
                 std::to_string(c.to.width) + "x" + std::to_string(c.to.height));
    // Centre alignment maps the first and last centres onto each other's mirror images, so a
    // photo turned half round scales to the turned result; corners aligned, or a shift of the
    // grid, would move the picture towards one side. Busy content, kept within 64..191 so
    // that no overshoot is clipped.
    Plane in = make_plane(c.from, [](int x, int y) { return 64 + (x * 37 + y * 101 + x * y) % 128; });
    Plane straight = scale(in, c.from, c.to);
    Plane turned = turned_half(scale(turned_half(in), c.from, c.to));
    double squares = 0;
    for (size_t i = 0; i < straight.size(); ++i) squares += std::pow(straight[i] - turned[i], 2);
    EXPECT_LE(std::sqrt(squares / straight.size()), 1.5);  // a misplaced grid gives tens

    // Along each axis a ramp over the whole photo is met at the source position under each
    // output centre, to within the rounding of samples (a few levels where a side is short).
    Plane ramp =
        make_plane(c.from, [&](int x, int) { return static_cast<int>(std::lround(ramp_at(x, c.from.width))); });
    Plane across = scale(ramp, c.from, c.to);
    for (int x : {c.to.width / 4, c.to.width / 2, c.to.width * 3 / 4})
      EXPECT_NEAR(across[static_cast<size_t>(c.to.height / 2) * c.to.width + x],
                  ramp_at(source_position(x, c.from.width, c.to.width), c.from.width), 2 + 0.05 * 255 / c.from.width)
          << "at " << x;
  }
}

TEST(PlaneScaler, LeavesFlatPlanesExactlyAsTheyAre) {
  // Full-range samples: no video-range squeeze of black, white or neutral chroma.
  for (int v : {0, 16, 128, 235, 255})
    for (ScaledSize to : {ScaledSize{1440, 1080}, ScaledSize{3000, 7}}) {
      Plane out = scale(Plane(2016 * 1512, static_cast<unsigned char>(v)), {2016, 1512}, to);
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](unsigned char s) { return s == v; })) << v;
    }
}

TEST(PlaneScaler, WidensTheFilterWhenShrinkingSoStripesDoNotAlias) {
  // One-pixel stripes (rebar, scaffolding at a distance) shrunk 2.8 times are mid grey; a
  // filter of fixed width would turn them into coarse false bands.
  Plane out = scale(make_plane({4032, 64}, [](int x, int) { return x % 2 ? 255 : 0; }), {4032, 64}, {1440, 22});
  // Away from the edges, where the first and last stripe are repeated outwards.
  auto [low, high] = std::minmax_element(out.begin() + 1440 * 10 + 8, out.begin() + 1440 * 11 - 8);
  EXPECT_GE(*low, 127 - 2);
  EXPECT_LE(*high, 128 + 2);
}

TEST(PlaneScaler, StaysInsideTheBuffersOfNarrowPlanes) {
  // Vector code works in blocks of 8 or 16 samples: a plane one pixel wide was overrun.
  for (auto [from, to] : {std::pair{ScaledSize{1, 3024}, ScaledSize{1, 1080}},
                          {ScaledSize{3, 2000}, ScaledSize{2, 1440}}, {ScaledSize{1, 1}, ScaledSize{9, 1440}}}) {
    constexpr size_t guard = 64;
    Plane out(static_cast<size_t>(to.width) * to.height + guard, 0xAB);
    Plane in(static_cast<size_t>(from.width) * from.height, 77);
    PlaneScaler(from, to).scale(in.data(), from.width, out.data(), to.width);
    EXPECT_TRUE(std::all_of(out.begin(), out.end() - guard, [](unsigned char s) { return s == 77; }));
    EXPECT_TRUE(std::all_of(out.end() - guard, out.end(), [](unsigned char s) { return s == 0xAB; }))
        << to.width << "x" << to.height;
  }
}

TEST(PlaneScaler, IsKeptPerSizePairSlotAndWorkspace) {
  PhotoWorkspace workspace;
  const PlaneScaler* luma = &workspace.scaler({4032, 3024}, {1440, 1080});
  const PlaneScaler* chroma = &workspace.scaler({2016, 1512}, {720, 540});
  EXPECT_NE(luma, chroma);
  EXPECT_EQ(&workspace.scaler({4032, 3024}, {1440, 1080}), luma);
  EXPECT_EQ(&workspace.scaler({2016, 1512}, {720, 540}), chroma);
  EXPECT_EQ(luma->to().width, 1440);
  // Planes fed in bands at the same time take scalers of their own, even of one size pair.
  EXPECT_NE(&workspace.scaler({4032, 3024}, {1440, 1080}, 1), luma);
  PhotoWorkspace elsewhere;
  EXPECT_NE(&elsewhere.scaler({4032, 3024}, {1440, 1080}), luma);
}

TEST(ResamplePlanes, ScalesOnlyThePhotosOwnPixelsAndRepeatsTheEdgeIntoThePadding) {
  PhotoWorkspace workspace;
  // 7 x 5 at 4:2:0: the luma plane is 8 x 6, its padding white around a black photo.
  YuvImage in{7, 5, TJSAMP_420, {}};
  in.planes[0] = make_plane({8, 6}, [](int x, int y) { return x == 7 || y == 5 ? 255 : 0; });
  in.planes[1] = Plane(4 * 3, 90);
  in.planes[2] = Plane(4 * 3, 200);
  // 1611 x 1074 photos scale to 1440 x 959: an odd height, padded to 960 rows.
  for (ScaledSize target : {ScaledSize{1440, 1028}, ScaledSize{1440, 959}, ScaledSize{1027, 1440}}) {
    SCOPED_TRACE(std::to_string(target.width) + "x" + std::to_string(target.height));
    YuvImage out;
    resample_planes(in, target, out, workspace);
    EXPECT_EQ(out.width, target.width);
    EXPECT_EQ(out.height, target.height);
    EXPECT_EQ(out.subsamp, TJSAMP_420);
    const int padded_w = (target.width + 1) / 2 * 2, padded_h = (target.height + 1) / 2 * 2;
    ASSERT_EQ(out.planes[0].size(), static_cast<size_t>(padded_w) * padded_h);
    EXPECT_TRUE(std::all_of(out.planes[0].begin(), out.planes[0].end(), [](unsigned char s) { return s == 0; }));
    ASSERT_EQ(out.planes[1].size(), static_cast<size_t>(padded_w / 2) * (padded_h / 2));
    EXPECT_TRUE(std::all_of(out.planes[1].begin(), out.planes[1].end(), [](unsigned char s) { return s == 90; }));
    EXPECT_TRUE(std::all_of(out.planes[2].begin(), out.planes[2].end(), [](unsigned char s) { return s == 200; }));
  }

  // The padding repeats the last row and column of the scaled photo.
  YuvImage ramp{1611, 1074, TJSAMP_420, {}};
  ramp.planes[0] = make_plane({1612, 1074}, [](int x, int y) { return (x + 3 * y) % 256; });
  ramp.planes[1] = ramp.planes[2] = Plane(806 * 537, 128);
  YuvImage out;
  resample_planes(ramp, {1440, 959}, out, workspace);
  ASSERT_EQ(out.planes[0].size(), 1440u * 960);
  EXPECT_TRUE(std::equal(out.planes[0].begin() + 1440 * 958, out.planes[0].begin() + 1440 * 959,
                         out.planes[0].begin() + 1440 * 959));
}

TEST(DecodeResampledPlanes, GivesByteForByteWhatAWholeDecodeAndResampleGive) {
  PhotoWorkspace workspace;
  using Bytes = std::vector<unsigned char>;
  struct Case {
    const char* what;
    Bytes jpeg;
    int denominator;
    ScaledSize target;
  } cases[] = {
      {"4:2:0", turbojpeg_bytes(1000, 750, TJSAMP_420), 1, {400, 300}},
      {"4:2:0, odd sides, DCT-scaled chroma merged", turbojpeg_bytes(1001, 751, TJSAMP_420), 2, {201, 151}},
      {"4:2:0 at 1/8", turbojpeg_bytes(3000, 2000, TJSAMP_420), 8, {150, 100}},
      {"4:2:2", turbojpeg_bytes(999, 700, TJSAMP_422), 1, {360, 253}},
      {"4:4:4: all planes of one size", turbojpeg_bytes(640, 480, TJSAMP_444), 1, {320, 240}},
      {"4:4:0 at 1/2", turbojpeg_bytes(700, 999, TJSAMP_440), 2, {140, 200}},
      {"4:1:1", turbojpeg_bytes(1024, 768, TJSAMP_411), 1, {400, 300}},
      {"greyscale", make_libjpeg_bytes({800, 600, LibjpegSpec::Form::grey}), 1, {320, 240}},
      {"too narrow for bands", turbojpeg_bytes(100, 2000, TJSAMP_420), 1, {40, 800}},
  };
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      YuvImage whole, expected, got;
      ASSERT_TRUE(decode_jpeg_planes(c.jpeg.data(), c.jpeg.size(), c.denominator, whole));
      resample_planes(whole, c.target, expected, workspace);
      ASSERT_TRUE(decode_resampled_planes(c.jpeg.data(), c.jpeg.size(), c.denominator, c.target, got, workspace));
      EXPECT_EQ(got.width, expected.width);
      EXPECT_EQ(got.height, expected.height);
      EXPECT_EQ(got.subsamp, expected.subsamp);
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(got.planes[i] == expected.planes[i]) << "plane " << i;

      // A photo that breaks off halfway leaves the scalers mid-photo; the next starts afresh.
      if (round == 0) {
        const Bytes cut(c.jpeg.begin(), c.jpeg.begin() + static_cast<std::ptrdiff_t>(c.jpeg.size() / 2));
        EXPECT_THROW(decode_resampled_planes(cut.data(), cut.size(), c.denominator, c.target, got, workspace),
                     std::runtime_error);
      }
    }
}

TEST(ResampleCubic, ScalesEachChannelOnItsOwn) {
  PhotoWorkspace workspace;
  RgbImage in{640, 480, {}};
  in.rgb.resize(640 * 480 * 3);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      unsigned char* p = &in.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
      p[0] = static_cast<unsigned char>(std::lround(ramp_at(x, 640)));
      p[1] = 30;
      p[2] = static_cast<unsigned char>(std::lround(ramp_at(y, 480)));
    }
  for (ScaledSize target : {ScaledSize{1440, 1080}, ScaledSize{320, 240}}) {
    RgbImage out;
    resample_cubic(in, target, out, workspace);
    ASSERT_EQ(out.width, target.width);
    ASSERT_EQ(out.height, target.height);
    ASSERT_EQ(out.rgb.size(), static_cast<size_t>(target.width) * target.height * 3);
    for (auto [x, y] :
         {std::pair{5, 7}, {target.width / 2, target.height / 3}, {target.width - 3, target.height - 1}}) {
      const unsigned char* p = &out.rgb[(static_cast<size_t>(y) * target.width + x) * 3];
      EXPECT_NEAR(p[0], ramp_at(source_position(x, 640, target.width), 640), 1) << x << "," << y;
      EXPECT_EQ(p[1], 30) << x << "," << y;
      EXPECT_NEAR(p[2], ramp_at(source_position(y, 480, target.height), 480), 1) << x << "," << y;
    }
  }
}

}  // namespace
