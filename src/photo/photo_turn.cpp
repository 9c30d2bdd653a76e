#include "photo/photo_turn.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "photo/exif_block.h"

namespace {

struct Point {
  std::ptrdiff_t x;
  std::ptrdiff_t y;
};

// The stored pixel under output pixel `out` of a `width` x `height` stored picture: the
// inverse of the mirror and the turns.
Point source_of(Point out, int width, int height, PhotoTurn turn) {
  // Output sides after the turns.
  std::ptrdiff_t w = turn.swaps_sides() ? height : width;
  std::ptrdiff_t h = turn.swaps_sides() ? width : height;
  Point p = out;
  for (int i = 0; i < turn.quarter_turns; ++i) {
    // Undo one clockwise quarter: (x, y) of a w x h picture came from (y, w - 1 - x) of h x w.
    p = {p.y, w - 1 - p.x};
    std::swap(w, h);
  }
  if (turn.mirrored) p.x = width - 1 - p.x;
  return p;
}

// One plane of `channels` bytes a pixel, `width` x `height` of them in rows `in_stride` bytes
// apart, turned into `out`, rows `out_stride` bytes apart.
void turn_plane(const unsigned char* in, std::ptrdiff_t in_stride, int width, int height, int channels,
                PhotoTurn turn, unsigned char* out, std::ptrdiff_t out_stride) {
  const int out_width = turn.swaps_sides() ? height : width;
  const int out_height = turn.swaps_sides() ? width : height;
  // The mapping is affine: the source walks with fixed steps along an output row and down it.
  auto offset = [&](Point p) { return p.y * in_stride + p.x * channels; };
  const std::ptrdiff_t origin = offset(source_of({0, 0}, width, height, turn));
  const std::ptrdiff_t step_x = offset(source_of({1, 0}, width, height, turn)) - origin;
  const std::ptrdiff_t step_y = offset(source_of({0, 1}, width, height, turn)) - origin;
  // In tiles: a quarter turn reads the source down its columns, and a tile's source rows stay
  // in the cache while it is written.
  constexpr int tile = 64;
  for (int y0 = 0; y0 < out_height; y0 += tile) {
    const int y1 = std::min(out_height, y0 + tile);
    for (int x0 = 0; x0 < out_width; x0 += tile) {
      const int x1 = std::min(out_width, x0 + tile);
      for (int y = y0; y < y1; ++y) {
        const unsigned char* from = in + origin + step_y * y;
        unsigned char* to = out + y * out_stride;
        if (channels == 1) {
          for (int x = x0; x < x1; ++x) to[x] = from[step_x * x];
        } else {
          for (int x = x0; x < x1; ++x)
            for (int c = 0; c < channels; ++c) to[x * channels + c] = from[step_x * x + c];
        }
      }
    }
  }
}

}  // namespace

PhotoTurn turn_of_orientation(int orientation) {
  switch (orientation) {
    case 2: return {true, 0};
    case 3: return {false, 2};
    case 4: return {true, 2};
    case 5: return {true, 3};
    case 6: return {false, 1};
    case 7: return {true, 1};
    case 8: return {false, 3};
    default: return {};
  }
}

PhotoTurn turned_further(PhotoTurn turn, int degrees) {
  const int quarters = ((degrees / 90) % 4 + 4) % 4;
  turn.quarter_turns = (turn.quarter_turns + quarters) % 4;
  return turn;
}

int exif_orientation(std::string_view exif_block) {
  if (exif_block.empty()) return 1;
  try {
    const ExifDataPtr data = load_exif_entries(exif_block);
    if (!data) return 1;
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data) return 1;
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : 1;
  } catch (const std::exception&) {
    return 1;
  }
}

void turn_rgb(RgbImage& image, PhotoTurn turn, RgbImage& scratch) {
  if (turn.is_identity()) return;
  scratch.width = turn.swaps_sides() ? image.height : image.width;
  scratch.height = turn.swaps_sides() ? image.width : image.height;
  scratch.rgb.resize(image.rgb.size());
  turn_plane(image.rgb.data(), std::ptrdiff_t{image.width} * 3, image.width, image.height, 3, turn,
             scratch.rgb.data(), std::ptrdiff_t{scratch.width} * 3);
  std::swap(image, scratch);
}

void turn_planes(YuvImage& image, PhotoTurn turn, YuvImage& scratch) {
  if (turn.is_identity()) return;
  scratch.width = turn.swaps_sides() ? image.height : image.width;
  scratch.height = turn.swaps_sides() ? image.width : image.height;
  scratch.subsamp = image.subsamp;
  for (int i = 0; i < 3; ++i) {
    const int in_width = tjPlaneWidth(i, image.width, image.subsamp);
    const int out_width = tjPlaneWidth(i, scratch.width, scratch.subsamp);
    const int out_height = tjPlaneHeight(i, scratch.height, scratch.subsamp);
    // A luma plane is padded to whole chroma samples: only the picture's own pixels are turned,
    // or an odd side's padding would come to lie inside the picture.
    const int width = i == 0 ? image.width : in_width;
    const int height = i == 0 ? image.height : tjPlaneHeight(i, image.height, image.subsamp);
    std::vector<unsigned char>& out = scratch.planes[i];
    out.resize(static_cast<std::size_t>(out_width) * static_cast<std::size_t>(out_height));
    turn_plane(image.planes[i].data(), in_width, width, height, 1, turn, out.data(), out_width);
    // The padding repeats the last column and row, as the scaler leaves it.
    const int turned_width = turn.swaps_sides() ? height : width;
    const int turned_height = turn.swaps_sides() ? width : height;
    for (int y = 0; y < turned_height; ++y) {
      unsigned char* row = out.data() + static_cast<std::ptrdiff_t>(y) * out_width;
      for (int x = turned_width; x < out_width; ++x) row[x] = row[turned_width - 1];
    }
    for (int y = turned_height; y < out_height; ++y)
      std::copy_n(out.data() + static_cast<std::ptrdiff_t>(turned_height - 1) * out_width, out_width,
                  out.data() + static_cast<std::ptrdiff_t>(y) * out_width);
  }
  std::swap(image, scratch);
}
