#include "app/photo_view_page_pane.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "app/window_look.h"

namespace {

const char* const fit_width_text = "幅に合わせる";
constexpr int fit_width = 0;  // the zoom box's value for it; the others are percentages
constexpr int refit_ms = 150;

}  // namespace

PagePane::PagePane(QWidget* parent, QThreadPool& workers) : QWidget(parent), workers_(workers) {
  auto* column = new QVBoxLayout(this);
  zoom_ = new QComboBox(this);
  zoom_->setObjectName("photo_page_zoom");
  // The whole width of the page in the pane first, so the page is seen at once.
  zoom_->addItem(fit_width_text, fit_width);
  for (int percent : {50, 75, 100, 150, 200}) zoom_->addItem(QString::number(percent) + "%", percent);
  zoom_->setCurrentIndex(0);
  connect(zoom_, &QComboBox::currentIndexChanged, this, &PagePane::redraw_wanted);
  scroll_ = new QScrollArea(this);
  page_ = new QLabel(scroll_);
  page_->setObjectName("photo_page");
  scroll_->setWidget(page_);
  scroll_->setWidgetResizable(false);
  column->addWidget(zoom_);
  column->addWidget(scroll_, 1);
  refit_ = new QTimer(this);
  refit_->setSingleShot(true);
  refit_->setInterval(refit_ms);
  connect(refit_, &QTimer::timeout, this, [this] {
    if (zoom_->currentData().toInt() == fit_width && dpi() != shown_dpi_) emit redraw_wanted();
  });
}

void PagePane::refit_soon() { refit_->start(); }

void PagePane::drop_pending() {
  latest_.drop();
  pending_ = false;
}

double PagePane::dpi() const {
  const int percent = zoom_->currentData().toInt();
  if (percent != fit_width) return 96.0 * percent / 100.0;
  // The pane's width less a vertical scroll bar, which a page fitted to the width always has.
  const int width = scroll_->width() - 2 * scroll_->frameWidth() -
                    scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
  if (page_width_mm_ <= 0) return 0;
  // The width in pixels over the page's width in inches.
  return std::max(24.0, 25.4 * width / page_width_mm_);
}

void PagePane::draw(ViewModel on_page, int page, PageLook look, int outlined) {
  page_width_mm_ = on_page.layout.page_width_mm();
  const double dpi_now = dpi();
  shown_dpi_ = dpi_now;
  // Drawn at the screen's own pixels, so a scaled display shows it sharp.
  const double pixel_ratio = devicePixelRatioF();
  const int serial = latest_.next();
  pending_ = true;
  workers_.start([this, serial, on_page = std::move(on_page), look = std::move(look), dpi_now, pixel_ratio, page,
                  outlined] {
    if (!latest_.is_latest(serial)) return;  // another page was asked for meanwhile
    QImage image;
    QString failure;
    try {
      image = ledger_page_image(on_page, page, look, dpi_now * pixel_ratio, outlined, &workers_);
      image.setDevicePixelRatio(pixel_ratio);
    } catch (const std::exception& e) {
      failure = q(e.what());
    }
    QMetaObject::invokeMethod(
        this, [this, serial, image = std::move(image), failure] { drawn_on_worker(serial, image, failure); },
        Qt::QueuedConnection);
  });
}

void PagePane::drawn_on_worker(int serial, const QImage& image, const QString& failure) {
  if (!latest_.is_latest(serial)) return;  // drawn for an earlier request
  pending_ = false;
  if (failure.isEmpty()) page_->setPixmap(QPixmap::fromImage(image));
  else page_->setText(failure);
  page_->adjustSize();
}
