#include "app/photo_view_page.h"

#include <algorithm>
#include <future>
#include <optional>
#include <vector>

#include <QPainter>

#include "graphics/ledger_font.h"
#include "ledger/ledger_job.h"
#include "ledger/memo_text.h"
#include "ledger/page_layout.h"
#include "ledger/photo_box.h"
#include "photo/jpeg_decoder.h"
#include "photo/photo_workspace.h"
#include "photo/prepared_photo.h"
#include "photo/rgb_image.h"
#include "tree/photo_tree.h"

namespace {

// The prepared photo's pixels, decoded at the DCT scale that leaves it just above `width`
// pixels wide: the preview shows the ledger's photo at a fraction of its size.
QImage photo_pixels(const PreparedPhoto& photo, double width) {
  try {
    JpegDecoder decoder(photo.jpeg.data(), photo.jpeg.size());
    int denominator = 8;
    while (denominator > 1 && decoder.width() / denominator < width) denominator /= 2;
    RgbImage rgb;
    decoder.read_rgb(denominator, rgb);
    return QImage(rgb.rgb.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888).copy();
  } catch (const std::exception&) {
    return {};
  }
}

// A photo of the page as the ledger prepares it, and its pixels for the preview's box.
struct ReadyPhoto {
  std::optional<PreparedPhoto> prepared;  // none when the photo cannot be prepared
  QImage pixels;
};

ReadyPhoto ready_photo(const ViewPhoto& photo, const PageLook& look, const FontFile& font_file, double px) {
  ReadyPhoto ready;
  try {
    const LedgerFont font(font_file);  // one per thread
    PhotoWorkspace workspace;          // the thread makes this one photo
    ready.prepared = prepare_photo(ledger_photo_request(look.labels, look.entries, photo.record), font, workspace);
  } catch (const std::exception&) {
    return ready;
  }
  const PhotoBox box = album_photo_box(photo.slot, {ready.prepared->width, ready.prepared->height});
  ready.pixels = photo_pixels(*ready.prepared, box.width_mm * px);
  return ready;
}

}  // namespace

QImage ledger_page_image(const ViewModel& model, int page, const PageLook& look, double dpi, int outlined) {
  const double scale = dpi / 72.0;
  const int width = static_cast<int>(a4_width_pt * scale + 0.5), height = static_cast<int>(a4_height_pt * scale + 0.5);
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);

  std::vector<std::size_t> on_page;
  std::optional<std::size_t> titled;
  for (std::size_t i = 0; i < model.photos.size(); ++i) {
    if (model.photos[i].page == page) on_page.push_back(i);
    if (model.photos[i].title_page == page && !titled) titled = i;
  }
  const double px = dpi / 25.4;
  const FontFile font_file = find_ledger_font();
  const LedgerFont font(font_file);
  // The page's photos are made ready at once, each on a thread of its own, as the ledger's
  // workers make them.
  std::vector<std::future<ReadyPhoto>> making;
  for (std::size_t i : on_page)
    making.push_back(std::async(std::launch::async, [&model, &look, &font_file, px, i] {
      return ready_photo(model.photos[i], look, font_file, px);
    }));
  std::vector<ReadyPhoto> ready;
  for (std::future<ReadyPhoto>& photo : making) ready.push_back(photo.get());
  {
    // cairo draws straight into the image's pixels.
    CairoSurfacePtr surface(cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_RGB24, width, height,
                                                                static_cast<int>(image.bytesPerLine())));
    DrawContext ctx;
    ctx.cr = create_cairo(surface.get());
    ctx.font = font.cairo_face();
    cairo_scale(ctx.cr.get(), scale, scale);
    // Lines on whole pixels, as PDF viewers show a page's thin frames; text stays smoothed.
    cairo_set_antialias(ctx.cr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(ctx.cr.get(), 0, 0, 0);
    ctx.paint_photos = false;
    if (on_page.empty() && titled) {
      draw_title_page(ctx, look.labels, look.entries, model.photos[*titled].display_kousyu);
    } else {
      for (std::size_t k = 0; k < on_page.size(); ++k) {
        const ViewPhoto& photo = model.photos[on_page[k]];
        const std::optional<PreparedPhoto>& prepared = ready[k].prepared;
        const AlbumSlot slot{photo.file_count_in_folder, photo.kousyu_page_count, photo.display_kousyu,
                             work_content_memo(photo.record.components),
                             photo_words(look.photo_entries.find(photo.relative), prepared ? *prepared : PreparedPhoto())};
        // A photo that cannot be prepared still shows its slot's frames and texts.
        PreparedPhoto placeholder;
        placeholder.width = placeholder.height = 1;
        placeholder.jpeg = {0};
        try {
          draw_album_slot(ctx, look.labels, look.entries, slot, look.shoot_date, prepared ? *prepared : placeholder);
        } catch (const std::exception&) {
        }
      }
    }
    cairo_surface_flush(surface.get());
  }

  // The image surface shows no JPEG's pixels (the PDF embeds the bytes), so the photos are put
  // into their boxes here.
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (std::size_t k = 0; k < on_page.size(); ++k) {
    const ViewPhoto& photo = model.photos[on_page[k]];
    const int slot = photo.slot;
    if (const std::optional<PreparedPhoto>& prepared = ready[k].prepared) {
      const PhotoBox box = album_photo_box(slot, {prepared->width, prepared->height});
      const QRectF target(box.left_mm * px, box.top_mm * px, box.width_mm * px, box.height_mm * px);
      painter.drawImage(target, ready[k].pixels);
    } else {
      const PhotoBox box = album_photo_box(slot, {1, 1});
      painter.fillRect(QRectF(box.left_mm * px, box.top_mm * px, box.width_mm * px, box.height_mm * px), Qt::white);
    }
    if (static_cast<int>(on_page[k]) == outlined) {
      painter.setPen(QPen(QColor("#1E90FF"), std::max(2.0, 0.8 * px)));
      painter.setBrush(Qt::NoBrush);
      const SlotLines lines = slot_lines(slot);
      painter.drawRect(QRectF((album_page_margin_x - 1.5) * px, (album_page_margin_y + lines.top - 1.5) * px,
                              (album_frame_right + 3) * px, (lines.bottom - lines.top + 3) * px));
    }
  }
  return image;
}
