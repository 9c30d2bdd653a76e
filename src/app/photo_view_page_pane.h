#pragma once
// The 台帳 tab of the photo view: a ledger page drawn on a worker at the zoom box's resolution
// (96 dpi times its percentage, or the pane's width), the latest request winning: a request
// made stale before its worker starts is not drawn at all.
#include <QImage>
#include <QThreadPool>
#include <QWidget>

#include "app/latest_request.h"
#include "app/photo_view_page.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;

class PagePane : public QWidget {
  Q_OBJECT

 public:
  // `workers` is the view's pool; the view waits for it before the pane goes.
  PagePane(QWidget* parent, QThreadPool& workers);

  // Draws page `page` of `on_page`, a model holding the page's photos, with `outlined` the
  // index among them of the photo whose slot is framed (-1 for none); a drawing still queued
  // is dropped.
  void draw(ViewModel on_page, int page, PageLook look, int outlined);
  // Nothing can be drawn now (the window is not on screen): drawn() is false until a draw.
  void forget() { shown_dpi_ = 0; }
  bool drawn() const { return shown_dpi_ != 0; }
  // Whether a drawing asked for is still to come.
  bool pending() const { return pending_; }
  // A drawing still to come is dropped (the photos it names are another scan's).
  void drop_pending();
  // A page fitted to the pane is drawn again once the pane's width settles.
  void refit_soon();

 signals:
  // The zoom changed, or the pane's width did under a fitted page: the page is to be drawn.
  void redraw_wanted();

 private:
  double dpi() const;
  void drawn_on_worker(int serial, const QImage& image, const QString& failure);

  QComboBox* zoom_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* page_ = nullptr;
  QTimer* refit_ = nullptr;
  double page_width_mm_ = 0;  // of the layout last drawn
  double shown_dpi_ = 0;
  LatestRequest latest_;
  bool pending_ = false;
  QThreadPool& workers_;
};
