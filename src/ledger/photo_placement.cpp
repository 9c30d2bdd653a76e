#include "ledger/photo_placement.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "photo/placement_math.h"
#include "photo/prepared_photo.h"

namespace {

void release_jpeg_copy(void* data) { delete[] static_cast<unsigned char*>(data); }

// Zeroed pixels for the largest scaled photo, shared by every photo surface and never written:
// cairo takes the JPEG bytes instead, so the pages of this memory are never even touched.
// A fresh surface per photo would cost an 8 MB allocation and its release every time.
unsigned char* blank_pixels() {
  static const std::unique_ptr<unsigned char, decltype(&std::free)> pixels(
      static_cast<unsigned char*>(std::calloc(static_cast<size_t>(photo_width) * photo_width * 4, 1)), &std::free);
  if (!pixels) throw std::runtime_error("cannot create image surface: out of memory");
  return pixels.get();
}

// A blank image of the photo's size that carries the JPEG bytes: the PDF embeds those bytes as
// they are (DCTDecode), so no pixels are decoded for the page.
cairo_surface_t* jpeg_surface(const PreparedPhoto& photo) {
  if (photo.width > photo_width || photo.height > photo_width)
    throw std::runtime_error("photo is larger than its scaled size");
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(blank_pixels(), CAIRO_FORMAT_RGB24, photo.width, photo.height,
                                          cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, photo.width));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    std::string message = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    throw std::runtime_error("cannot create image surface: " + message);
  }
  // The bytes must live as long as the surface, which outlives this call (until the page ends).
  auto* bytes = new unsigned char[photo.jpeg.size()];
  std::memcpy(bytes, photo.jpeg.data(), photo.jpeg.size());
  cairo_status_t status = cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, bytes, photo.jpeg.size(),
                                                      release_jpeg_copy, bytes);
  if (status != CAIRO_STATUS_SUCCESS) {
    release_jpeg_copy(bytes);
    cairo_surface_destroy(surface);
    throw std::runtime_error(std::string("cannot attach JPEG data: ") + cairo_status_to_string(status));
  }
  return surface;
}

}  // namespace

void image(DrawContext& ctx, double x, double y, const PreparedPhoto& photo) {
  if (photo.jpeg.empty() || photo.width <= 0 || photo.height <= 0)
    throw std::runtime_error("photo has not been prepared");
  PhotoBox box = photo_box({photo.width, photo.height}, x, y, ctx.margin_x, ctx.margin_y);
  const double k = mm_to_pt;
  // Lower-left corner and size of the box in PDF points (origin at the page's lower left).
  double left_pt = box.left_mm * k;
  double bottom_pt = ctx.a4_height - box.top_mm * k - box.height_mm * k;
  double width_pt = box.width_mm * k;
  double height_pt = box.height_mm * k;

  cairo_surface_t* surface = jpeg_surface(photo);
  ctx.page_images.push_back(surface);  // end_page releases it after the page is shown

  cairo_t* cr = ctx.cr;
  cairo_save(cr);
  // cairo measures down from the top edge.
  cairo_translate(cr, left_pt, ctx.a4_height - bottom_pt - height_pt);
  cairo_scale(cr, width_pt / photo.width, height_pt / photo.height);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot draw photo: ") + cairo_status_to_string(cairo_status(cr)));
}
