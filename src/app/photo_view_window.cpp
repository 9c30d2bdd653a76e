// The photo view's window: its size and its panes' sizes as the settings record keeps them,
// fitted to the screen it is on, and kept again once a resize or a pane's move settles.
#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include "app/main_window.h"
#include "app/photo_view.h"
#include "app/photo_view_page_pane.h"
#include "app/photo_view_sizes.h"
#include "app/photo_view_thumbnail_pane.h"
#include "app/photo_view_tree.h"
#include "app/settings_file.h"
#include "platform/path_text.h"

namespace {

// A resize or a pane's move is kept this long after it settles.
constexpr int sizes_settle_ms = 1000;

}  // namespace

void PhotoView::follow_sizes() {
  fit_to_screen();
  sizes_settle_ = new QTimer(this);
  sizes_settle_->setSingleShot(true);
  sizes_settle_->setInterval(sizes_settle_ms);
  connect(sizes_settle_, &QTimer::timeout, this, &PhotoView::keep_sizes);
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    sizes_settle_->start();
    page_pane_->refit_soon();
    thumbs_->settle_soon();
  });
}

void PhotoView::fit_to_screen() {
  const nlohmann::ordered_json& record = main_.state().app_state;
  const auto kept = record.find(photo_view_settings_key);
  const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
  // The window's frame lies around the size set here; once shown, the view fits again with it.
  const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
  const QSize available = on ? on->availableGeometry().size() - frame : QSize(1200, 760);
  const QList<int> least{tree_->minimumWidth(), thumbs_->minimumWidth(), tabs_->minimumWidth()};
  const ViewSizes sizes = fitted_view_sizes(kept != record.end() ? &*kept : nullptr, available, least);
  resize(sizes.window);
  splitter_->setSizes(sizes.panes);
}

void PhotoView::keep_sizes() {
  sizes_settle_->stop();
  const nlohmann::ordered_json member = view_sizes_member({size(), splitter_->sizes()});
  main_.state().app_state[photo_view_settings_key] = member;
  // Only this member: the rest of the file is the main window's to write, before its jobs.
  write_settings_member(path_of_utf8(main_.state().config_file_name), photo_view_settings_key, member);
}

void PhotoView::closeEvent(QCloseEvent* event) {
  keep_sizes();
  QWidget::closeEvent(event);
}

void PhotoView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!page_pane_->drawn()) QTimer::singleShot(0, this, [this] { redraw_page(); });
  // Once on its screen, with its frame known (a window manager tells it a little later), the
  // view fits that screen.
  for (int ms : {0, 500}) QTimer::singleShot(ms, this, [this] {
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    if (area.isEmpty()) return;
    const QSize frame = frameGeometry().size() - size();
    if (width() + frame.width() > area.width() || height() + frame.height() > area.height())
      resize(std::min(width(), area.width() - frame.width()), std::min(height(), area.height() - frame.height()));
    QRect outer = frameGeometry();
    if (!area.contains(outer)) {
      outer.moveLeft(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() - outer.width() + 1)));
      outer.moveTop(std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() - outer.height() + 1)));
      move(outer.topLeft());
    }
  });
}

void PhotoView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!splitter_) return;
  if (isVisible()) sizes_settle_->start();
  page_pane_->refit_soon();
  thumbs_->settle_soon();
}
