#include "ledger/photo_placement.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "photo/prepared_photo.h"
#include "photo/scaled_size.h"

namespace {

void release_jpeg_copy(void* data) { std::unique_ptr<unsigned char[]> owned(static_cast<unsigned char*>(data)); }

// Zeroed pixels for the largest scaled photo, shared by every photo surface and never written:
// cairo takes the JPEG bytes instead, so the pages of this memory are never even touched.
// A fresh surface per photo would cost an 8 MB allocation and its release every time.
unsigned char* blank_pixels() {
  static const std::unique_ptr<unsigned char, decltype(&std::free)> pixels(
      static_cast<unsigned char*>(std::calloc(static_cast<size_t>(photo_width) * photo_width * 4, 1)), &std::free);
  if (!pixels) throw std::runtime_error("写真の画像面を作成できません: メモリが足りません");
  return pixels.get();
}

// A blank image of the photo's size that carries the JPEG bytes: the PDF embeds those bytes as
// they are (DCTDecode), so no pixels are decoded for the page.
CairoSurfacePtr jpeg_surface(const PreparedPhoto& photo) {
  if (photo.width > photo_width || photo.height > photo_width)
    throw std::runtime_error("写真が縮小後の大きさを超えています");
  CairoSurfacePtr surface(
      cairo_image_surface_create_for_data(blank_pixels(), CAIRO_FORMAT_RGB24, photo.width, photo.height,
                                          cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, photo.width)));
  check_cairo(cairo_surface_status(surface.get()), "写真の画像面を作成できません");
  // cairo takes the length as unsigned long, 32 bits on Windows.
  if (!std::in_range<unsigned long>(photo.jpeg.size())) throw std::runtime_error("写真のJPEGが大きすぎます");
  const auto length = static_cast<unsigned long>(photo.jpeg.size());
  // The bytes must live as long as the surface, which outlives this call (until the page ends).
  auto bytes = std::make_unique_for_overwrite<unsigned char[]>(photo.jpeg.size());
  std::memcpy(bytes.get(), photo.jpeg.data(), photo.jpeg.size());
  check_cairo(cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_JPEG, bytes.get(), length,
                                          release_jpeg_copy, bytes.get()),
              "写真にJPEGを付けられません");
  bytes.release();  // the surface owns them now
  return surface;
}

}  // namespace

void image(DrawContext& ctx, const PhotoBox& box, const PreparedPhoto& photo) {
  if (photo.jpeg.empty() || photo.width <= 0 || photo.height <= 0)
    throw std::runtime_error("写真が準備されていません");
  const double k = mm_to_pt;
  // Lower-left corner and size of the box in PDF points (origin at the page's lower left).
  double left_pt = box.left_mm * k;
  double bottom_pt = ctx.a4_height - box.top_mm * k - box.height_mm * k;
  double width_pt = box.width_mm * k;
  double height_pt = box.height_mm * k;

  // Kept until end_page has shown the page.
  cairo_surface_t* surface = ctx.page_images.emplace_back(jpeg_surface(photo)).get();

  cairo_t* cr = ctx.cr.get();
  cairo_save(cr);
  // cairo measures down from the top edge.
  cairo_translate(cr, left_pt, ctx.a4_height - bottom_pt - height_pt);
  cairo_scale(cr, width_pt / photo.width, height_pt / photo.height);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  check_cairo(cairo_status(cr), "写真を描画できません");
}
