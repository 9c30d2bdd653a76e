/*
 * Burns the board into the photo's RGB buffer in two passes. The rectangles are written straight
 * into the pixels; then the photo, rectangles included, is copied to a cairo surface, the texts
 * are drawn there and the result is copied back. The order matters: the surface is a snapshot
 * taken on construction, and copying back overwrites the whole photo, so rectangles drawn in
 * between would be lost.
 */
#include "photo/signboard.h"

#include <algorithm>
#include <cstdint>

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

// The photo as a cairo RGB24 surface for the text, copied back when done. The whole photo is
// covered so that a line running past its box is drawn where it runs, as on paper.
class CairoPhoto {
 public:
  explicit CairoPhoto(RgbImage& image)
      : image_(image), surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height)) {
    check_cairo(cairo_surface_status(surface_.get()));
    unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = 0; y < image.height; ++y) {
      // An RGB24 pixel is a 32-bit word in native byte order with red in bits 16 to 23, so
      // shifting whole words works on any machine.
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
      const unsigned char* p = &image.rgb[static_cast<size_t>(y) * image.width * 3];
      for (int x = 0; x < image.width; ++x, p += 3)
        row[x] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    // Cairo has to be told that its pixels were written directly before it draws on them.
    cairo_surface_mark_dirty(surface_.get());
    cr_ = create_cairo(surface_.get());
  }

  cairo_t* context() const { return cr_.get(); }

  void copy_back() {
    // A cairo context keeps its first error, so its status is checked once after all the drawing,
    // before the photo is overwritten.
    check_cairo(cairo_status(cr_.get()));
    // Pending drawing must reach the surface's memory before that memory is read.
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = 0; y < image_.height; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      unsigned char* p = &image_.rgb[static_cast<size_t>(y) * image_.width * 3];
      for (int x = 0; x < image_.width; ++x, p += 3) {
        p[0] = static_cast<unsigned char>(row[x] >> 16);
        p[1] = static_cast<unsigned char>(row[x] >> 8);
        p[2] = static_cast<unsigned char>(row[x]);
      }
    }
  }

 private:
  RgbImage& image_;
  CairoSurfacePtr surface_;
  CairoPtr cr_;
};

}  // namespace

bool draw_signboard(RgbImage& photo, const SignboardRequest& board, const LedgerFont& font) {
  // Leaves before any pixel changes; board_origin would throw for this corner.
  if (board.corner == Corner::none) return false;
  const BoardOrigin origin = board_origin(board.corner, photo.width, photo.height);

  PixelWriter pixels(photo);
  for (const BoardRect& rect : board_rects) pixels.draw(rect, origin);

  CairoPhoto surface(photo);
  const BoardCanvas canvas{surface.context(), &font, static_cast<double>(origin.x),
                           static_cast<double>(origin.y)};
  for (const BoardText& t : signboard_texts(board))
    img_text(canvas, t.text, t.x, t.y, t.w, t.h, t.align, t.v_align, t.fontsize);
  surface.copy_back();
  return true;
}
