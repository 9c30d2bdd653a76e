#include "photo/signboard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/cairo_support.h"
#include "photo/img_text.h"
#include "photo/signboard_layout.h"

namespace {

// Writes pixels of the photo; whatever falls outside it is cut off.
class PixelWriter {
 public:
  explicit PixelWriter(RgbImage& image) : image_(image) {}

  void set(int x, int y, Rgb colour) {
    // Negative coordinates must be caught before the cast to size_t below, which would turn them
    // into huge indices.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    unsigned char* p = &image_.rgb[(static_cast<size_t>(y) * image_.width + x) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
  }

  void draw(const BoardRect& rect, BoardOrigin at) {
    const int left = at.x + rect.left, right = at.x + rect.right;
    const int top = at.y + rect.top, bottom = at.y + rect.bottom;
    // The fill stops one pixel short of the outline on each side; without a fill, whatever was
    // drawn inside earlier stays visible.
    if (rect.fill)
      for (int y = top + 1; y < bottom; ++y)
        for (int x = left + 1; x < right; ++x) set(x, y, *rect.fill);
    for (int x = left; x <= right; ++x) {
      set(x, top, rect.outline);
      set(x, bottom, rect.outline);
    }
    for (int y = top; y <= bottom; ++y) {
      set(left, y, rect.outline);
      set(right, y, rect.outline);
    }
  }

 private:
  RgbImage& image_;
};

// A rectangle of the photo's pixels: columns x0 to x1 and rows y0 to y1, ends excluded.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The pixels the texts ink, within the photo. A line running past its box is drawn where it
// runs, as on paper, so the box is measured rather than taken from the board. Four pixels to
// spare on each side cover anti-aliasing's partial pixels and whole-pixel glyph positions.
PixelBox inked_pixels(const std::vector<TextLayout>& layouts, BoardOrigin origin, const LedgerFont& font,
                      const RgbImage& photo) {
  // Unbounded: on a bounded surface cairo drops the glyphs that fall well outside it.
  CairoSurfacePtr surface(cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr));
  check_cairo(cairo_surface_status(surface.get()));
  const CairoPtr cr = create_cairo(surface.get());
  const BoardCanvas canvas{cr.get(), &font, static_cast<double>(origin.x), static_cast<double>(origin.y)};
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const TextLayout& layout : layouts) {
    const InkBox ink = text_layout_ink(canvas, layout);
    if (ink.x2 <= ink.x1 || ink.y2 <= ink.y1) continue;
    x0 = any ? std::min(x0, ink.x1) : ink.x1;
    y0 = any ? std::min(y0, ink.y1) : ink.y1;
    x1 = any ? std::max(x1, ink.x2) : ink.x2;
    y1 = any ? std::max(y1, ink.y2) : ink.y2;
    any = true;
  }
  check_cairo(cairo_status(cr.get()));
  if (!any) return {};
  auto to_pixel = [](double v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
  };
  constexpr int spare = 4;
  return {to_pixel(std::floor(x0) - spare, 0, photo.width), to_pixel(std::floor(y0) - spare, 0, photo.height),
          to_pixel(std::ceil(x1) + spare, 0, photo.width), to_pixel(std::ceil(y1) + spare, 0, photo.height)};
}

// The pixels of `box` as a cairo RGB24 surface for the text, in the photo's coordinates,
// copied back when done. Only that box is copied: a surface of the whole photo would be the
// largest buffer of a photo with a board.
class CairoPhoto {
 public:
  CairoPhoto(RgbImage& image, PixelBox box)
      : image_(image),
        box_(box),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, box.x1 - box.x0, box.y1 - box.y0)) {
    check_cairo(cairo_surface_status(surface_.get()));
    unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = box.y0; y < box.y1; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y - box.y0) * stride);
      const unsigned char* p = pixel(y);
      for (int x = 0; x < box.x1 - box.x0; ++x, p += 3)
        row[x] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    cairo_surface_mark_dirty(surface_.get());
    // Whole pixels of offset: the text falls on the same pixels as on a surface of the photo.
    cairo_surface_set_device_offset(surface_.get(), -box.x0, -box.y0);
    cr_ = create_cairo(surface_.get());
  }

  cairo_t* context() const { return cr_.get(); }

  void copy_back() {
    check_cairo(cairo_status(cr_.get()));
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = box_.y0; y < box_.y1; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y - box_.y0) * stride);
      unsigned char* p = pixel(y);
      for (int x = 0; x < box_.x1 - box_.x0; ++x, p += 3) {
        p[0] = static_cast<unsigned char>(row[x] >> 16);
        p[1] = static_cast<unsigned char>(row[x] >> 8);
        p[2] = static_cast<unsigned char>(row[x]);
      }
    }
  }

 private:
  unsigned char* pixel(int y) const {
    return &image_.rgb[(static_cast<size_t>(y) * image_.width + static_cast<size_t>(box_.x0)) * 3];
  }

  RgbImage& image_;
  PixelBox box_;
  CairoSurfacePtr surface_;
  CairoPtr cr_;
};

}  // namespace

bool draw_signboard(RgbImage& photo, const SignboardRequest& board, const LedgerFont& font) {
  if (board.corner == Corner::none) return false;
  const BoardOrigin origin = board_origin(board.corner, photo.width, photo.height);

  PixelWriter pixels(photo);
  for (const BoardRect& rect : board_rects) pixels.draw(rect, origin);

  std::vector<TextLayout> layouts;
  for (const BoardText& t : signboard_texts(board))
    layouts.push_back(layout_img_text(t.text, t.x, t.y, t.w, t.h, t.align, t.v_align, t.fontsize));
  const PixelBox inked = inked_pixels(layouts, origin, font, photo);
  if (inked.empty()) return true;
  CairoPhoto surface(photo, inked);
  const BoardCanvas canvas{surface.context(), &font, static_cast<double>(origin.x),
                           static_cast<double>(origin.y)};
  for (const TextLayout& layout : layouts) draw_text_layout(canvas, layout);
  surface.copy_back();
  return true;
}
