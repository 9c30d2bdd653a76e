#include "app/photo_view_page.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QPainter>
#include <QThreadPool>

#include "graphics/ledger_font.h"
#include "ledger/page_contents.h"
#include "ledger/page_drawing.h"
#include "photo/photo_workspace.h"
#include "photo/prepared_photo.h"
#include "photo/rgb_image.h"
#include "photo/thumbnail.h"

namespace {

// The prepared photo's pixels, decoded at the DCT scale that leaves it just above `width`
// pixels wide: the preview shows the ledger's photo at a fraction of its size.
QImage photo_pixels(const PreparedPhoto& photo, double width) {
  try {
    const RgbImage rgb = decoded_at_least(photo.jpeg.data(), photo.jpeg.size(), static_cast<int>(std::ceil(width)));
    return QImage(rgb.rgb.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888).copy();
  } catch (const std::exception&) {
    return {};
  }
}

// The slot as the plan placed the photo.
PlannedSlot planned_slot(const ViewPhoto& photo) {
  return {&photo.record, photo.display_kousyu, photo.slot, photo.number, photo.page, photo.page_label, 0};
}

// A photo of the page prepared as the ledger prepares it, the slot's contents with it and its
// pixels for the preview's box.
struct ReadySlot {
  std::optional<PreparedPhoto> prepared;  // none when the photo cannot be prepared
  SlotContents contents;
  QImage pixels;
};

ReadySlot ready_slot(const ViewModel& model, const ViewPhoto& photo, const PageLook& look, const FontFile& font_file,
                     double px) {
  ReadySlot ready;
  try {
    const LedgerFont font(font_file);  // one per thread
    PhotoWorkspace workspace;          // the thread makes this one photo
    ready.prepared = prepare_photo(ledger_photo_request(look.labels, look.entries, look.photo_entries, photo.record), font, workspace);
  } catch (const std::exception&) {
    // A photo that cannot be prepared still shows its slot's frames and texts.
  }
  ready.contents = slot_contents(model.layout, look.labels, look.entries, look.photo_entries, planned_slot(photo),
                                 ready.prepared ? &*ready.prepared : nullptr, look.shoot_date);
  if (ready.contents.photo_box) ready.pixels = photo_pixels(*ready.prepared, ready.contents.photo_box->width_mm * px);
  return ready;
}

// The helpers still at work on a page's slots.
class Helping {
 public:
  void add() {
    const std::lock_guard lock(mutex_);
    ++running_;
  }
  void done() {
    const std::lock_guard lock(mutex_);
    --running_;
    ended_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return running_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  int running_ = 0;
};

}  // namespace

QImage ledger_page_image(const ViewModel& model, int page, const PageLook& look, double dpi, int outlined,
                         QThreadPool* helpers) {
  const double scale = dpi / 72.0;
  const double width_pt = model.layout.page_width_mm() * mm_to_pt, height_pt = model.layout.page_height_mm() * mm_to_pt;
  const int width = static_cast<int>(width_pt * scale + 0.5), height = static_cast<int>(height_pt * scale + 0.5);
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
  // The page's photos are made ready in turn by this thread and by whichever of the helpers'
  // threads are free now; a busy pool is not waited for.
  std::vector<ReadySlot> ready(on_page.size());
  std::atomic<std::size_t> next = 0;
  const auto take = [&] {
    for (std::size_t k = next++; k < on_page.size(); k = next++)
      ready[k] = ready_slot(model, model.photos[on_page[k]], look, font_file, px);
  };
  auto helping = std::make_shared<Helping>();
  for (std::size_t k = 1; helpers && k < on_page.size(); ++k) {
    helping->add();
    if (!helpers->tryStart([&take, helping] { take(); helping->done(); })) {
      helping->done();
      break;
    }
  }
  take();
  helping->wait();
  {
    // cairo draws straight into the image's pixels.
    CairoSurfacePtr surface(cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_RGB24, width, height,
                                                                static_cast<int>(image.bytesPerLine())));
    DrawContext ctx;
    ctx.cr = create_cairo(surface.get());
    ctx.font = font.cairo_face();
    ctx.a4_height = height_pt;
    cairo_scale(ctx.cr.get(), scale, scale);
    // Lines on whole pixels, as PDF viewers show a page's thin frames; text stays smoothed.
    cairo_set_antialias(ctx.cr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(ctx.cr.get(), 0, 0, 0);
    if (on_page.empty() && titled) {
      const ViewPhoto& first = model.photos[*titled];
      draw_title_page(ctx, title_page_contents(model.layout, look.labels, look.entries,
                                               {first.display_kousyu, first.title_page}));
    } else {
      // The image surface cannot show a JPEG's bytes (the PDF embeds them): the photos are put
      // into their boxes below.
      for (const ReadySlot& slot : ready) draw_album_slot(ctx, slot.contents, nullptr);
    }
    cairo_surface_flush(surface.get());
  }

  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (std::size_t k = 0; k < on_page.size(); ++k) {
    const SlotContents& contents = ready[k].contents;
    if (const std::optional<PhotoBox>& box = contents.photo_box)
      painter.drawImage(QRectF(box->left_mm * px, box->top_mm * px, box->width_mm * px, box->height_mm * px),
                        ready[k].pixels);
    if (static_cast<int>(on_page[k]) == outlined) {
      // 1.5 mm outside the slot's frames, so the outline hides none of them.
      constexpr double outside = 1.5;
      const Box& o = contents.outline;
      painter.setPen(QPen(QColor("#1E90FF"), std::max(2.0, 0.8 * px)));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRectF((contents.margin_x + o.left - outside) * px, (contents.margin_y + o.top - outside) * px,
                              (o.right - o.left + 2 * outside) * px, (o.bottom - o.top + 2 * outside) * px));
    }
  }
  return image;
}
