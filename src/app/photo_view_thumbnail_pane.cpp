#include "app/photo_view_thumbnail_pane.h"

#include <algorithm>
#include <map>

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

// Thumbnails kept in memory; those longest out of view go first.
constexpr std::size_t thumbnail_cache_size = 600;
// What comes into view is asked for once the list has settled this long.
constexpr int visible_settle_ms = 50;

// A thumbnail with its marks: red for an error, amber for a warning, "黒" for a blackboard,
// "代" for a 代表写真; faded when the photo is 除外.
QPixmap marked(const QImage& image, bool error, bool warning, bool blackboard, bool representative, bool excluded) {
  QPixmap pixmap(thumbnail_size, thumbnail_size);
  pixmap.fill(QColor("#F0F0F0"));
  QPainter painter(&pixmap);
  if (!image.isNull())
    painter.drawImage(QPoint((thumbnail_size - image.width()) / 2, (thumbnail_size - image.height()) / 2), image);
  if (excluded) painter.fillRect(pixmap.rect(), QColor(255, 255, 255, 160));
  int x = 4;
  const auto badge = [&](const QColor& colour, const QString& text) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRect(x, 4, 20, 20));
    if (!text.isEmpty()) {
      painter.setPen(Qt::white);
      painter.drawText(QRect(x, 4, 20, 20), Qt::AlignCenter, text);
    }
    x += 24;
  };
  if (error) badge(QColor("#D32F2F"), "!");
  else if (warning) badge(QColor("#FFA000"), "!");
  if (blackboard) badge(QColor("#2E7D32"), "黒");
  if (representative) badge(QColor("#1565C0"), "代");
  return pixmap;
}

// The icon of a photo whose thumbnail is not made yet: one per set of marks, so a node of
// thousands of photos opens without painting each.
QIcon placeholder_icon(bool error, bool warning, bool representative, bool excluded) {
  static std::map<int, QIcon> made;
  const int key = error | warning << 1 | representative << 2 | excluded << 3;
  auto [at, added] = made.try_emplace(key);
  if (added) at->second = QIcon(marked(QImage(), error, warning, false, representative, excluded));
  return at->second;
}

}  // namespace

ThumbnailPane::ThumbnailPane(QWidget* parent, ThumbnailLoader& loader, MarksOf marks_of, PathOf path_of,
                             std::function<bool()> may_leave)
    : QListView(parent),
      marks_of_(std::move(marks_of)),
      path_of_(std::move(path_of)),
      may_leave_(std::move(may_leave)),
      loader_(loader) {
  setObjectName("photo_thumbnails");
  list_ = new ThumbnailListModel([this](int photo) { return look_of(photo); }, this);
  setModel(list_);
  setViewMode(QListView::IconMode);
  setIconSize(QSize(thumbnail_size, thumbnail_size));
  setGridSize(QSize(thumbnail_size + 24, thumbnail_size + 48));
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setUniformItemSizes(true);
  // Two columns at least, whatever the record or the splitter asks.
  setMinimumWidth(2 * gridSize().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth() + 8);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& before) {
            if (!may_leave_()) {
              const QSignalBlocker quiet(selectionModel());
              selectionModel()->setCurrentIndex(before, QItemSelectionModel::ClearAndSelect);
              viewport()->update();
              return;
            }
            emit current_changed(list_->photo_at(current.isValid() ? current.row() : -1));
          });
  // However the rows came into view (scrolling, keys, a narrower pane that lays them out anew),
  // they are asked for once the list settles.
  visible_ = new QTimer(this);
  visible_->setSingleShot(true);
  visible_->setInterval(visible_settle_ms);
  connect(visible_, &QTimer::timeout, this, [this] { request_visible(); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ThumbnailPane::settle_soon);
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ThumbnailPane::settle_soon);
  // Several photos at once: Ctrl/Shift and Ctrl+A (the node's photos) select them.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ThumbnailPane::selection_changed);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = indexAt(at);
    if (!index.isValid()) return;
    // The menu acts on the selection; a photo outside it is chosen alone first.
    if (!selectionModel()->isSelected(index)) setCurrentIndex(index);
    emit menu_requested(list_->photo_at(index.row()), viewport()->mapToGlobal(at));
  });
  connect(&loader_, &ThumbnailLoader::ready, this, &ThumbnailPane::ready);
}

void ThumbnailPane::settle_soon() { visible_->start(); }

void ThumbnailPane::reset(std::size_t count) {
  thumbnails_.assign(count, std::nullopt);
  cached_order_.clear();
}

void ThumbnailPane::show_photos(std::vector<int> photos) {
  loader_.cancel();
  selectionModel()->blockSignals(true);
  list_->show(std::move(photos));
  selectionModel()->blockSignals(false);
  scrollToTop();  // a node opens at its first photo
  request_first();
  // Once the list is laid out, what it shows goes first.
  QTimer::singleShot(0, this, [this] { request_visible(); });
}

void ThumbnailPane::show_again(std::vector<int> photos, int current) {
  const int row = currentIndex().row();
  const QSignalBlocker quiet(selectionModel());
  list_->show(std::move(photos));
  if (row >= 0) setCurrentIndex(list_->index(list_->row_of(current)));
}

bool ThumbnailPane::choose(int photo) {
  const int row = list_->row_of(photo);
  if (row < 0) return false;
  setCurrentIndex(list_->index(row));
  scrollTo(list_->index(row));
  return true;
}

std::vector<int> ThumbnailPane::selection() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  std::vector<int> photos;
  for (int row : rows) photos.push_back(list_->photo_at(row));
  return photos;
}

bool ThumbnailPane::has_thumbnail(int photo) const {
  return photo >= 0 && static_cast<std::size_t>(photo) < thumbnails_.size() &&
         thumbnails_[static_cast<std::size_t>(photo)].has_value();
}

ThumbnailLook ThumbnailPane::look_of(int photo) const {
  const ThumbnailMarks marks = marks_of_(photo);
  const std::optional<Thumbnail>& thumbnail = thumbnails_[static_cast<std::size_t>(photo)];
  ThumbnailLook look;
  look.caption = marks.caption;
  look.tool_tip = marks.tool_tip;
  look.colour = marks.colour;
  // Made turned as the ledger places the photo; after a turn the picture before it stays until
  // the turned one comes.
  look.icon = thumbnail ? QIcon(marked(thumbnail->image, marks.error, marks.warning, thumbnail->blackboard,
                                       marks.representative, marks.excluded))
                        : placeholder_icon(marks.error, marks.warning, marks.representative, marks.excluded);
  return look;
}

void ThumbnailPane::request(int photo) {
  const std::optional<Thumbnail>& held = thumbnails_[static_cast<std::size_t>(photo)];
  const int turn = marks_of_(photo).turn;
  if (!held || held->turn != turn) loader_.request(photo, path_of_(photo), turn);
}

void ThumbnailPane::ask_turned() {
  for (int photo : list_->photos()) {
    const std::optional<Thumbnail>& held = thumbnails_[static_cast<std::size_t>(photo)];
    if (held && held->turn != marks_of_(photo).turn) request(photo);
  }
}

void ThumbnailPane::request_first() {
  // A list just shown is at its top: its first rows are those in view, before it is laid out.
  const std::vector<int>& shown = list_->photos();
  const std::size_t count = std::min(shown.size(), static_cast<std::size_t>(thumbnails_ahead));
  for (std::size_t row = 0; row < count; ++row) request(shown[row]);
}

void ThumbnailPane::request_visible() {
  loader_.cancel();
  const QRect view = viewport()->rect();
  const std::vector<int>& shown = list_->photos();
  const int rows = static_cast<int>(shown.size());
  int last_in_view = -1;
  for (int row = 0; row < rows; ++row) {
    if (!visualRect(list_->index(row)).intersects(view)) {
      if (last_in_view >= 0) break;  // the rows in view are consecutive
      continue;
    }
    request(shown[static_cast<std::size_t>(row)]);
    last_in_view = row;
  }
  // The workers take them in order: those in view first, then those just below.
  const int end = std::min(rows, last_in_view + 1 + thumbnails_ahead);
  for (int row = last_in_view + 1; row < end; ++row) request(shown[static_cast<std::size_t>(row)]);
}

void ThumbnailPane::ready(int photo, const Thumbnail& thumbnail) {
  if (photo < 0 || static_cast<std::size_t>(photo) >= thumbnails_.size()) return;
  thumbnails_[static_cast<std::size_t>(photo)] = thumbnail;
  cached_order_.push_back(photo);
  if (cached_order_.size() > thumbnail_cache_size) {
    const int oldest = cached_order_.front();
    cached_order_.pop_front();
    thumbnails_[static_cast<std::size_t>(oldest)].reset();
    list_->changed(oldest);
  }
  list_->changed(photo);
  // Turned again while it was being made: it shows until the one of the turn now comes.
  if (thumbnail.turn != marks_of_(photo).turn) request(photo);
  emit thumbnail_made();
}
