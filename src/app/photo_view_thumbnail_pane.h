#pragma once
// The thumbnails pane of the photo view: a node's photos in ledger order, their thumbnails
// made on the loader's workers (those in view first, then those just below) and held for the
// last thumbnail_cache_size shown. What a photo's row says and marks is asked of the view.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <QListView>

#include "app/photo_view_list.h"
#include "app/photo_view_thumbnails.h"

// Thumbnails made beyond the last one in view, so that scrolling on finds them ready; a node
// just opened asks for as many from its top.
inline constexpr int thumbnails_ahead = 48;

// A photo's row as the view sees it; the pane puts its thumbnail in.
struct ThumbnailMarks {
  QString caption;  // "No.3\nb.jpg"
  QString tool_tip;
  QColor colour;    // of the caption
  bool error = false, warning = false, representative = false, excluded = false;
  int turn = 0;  // the entry's 台帳の回転, degrees clockwise
};

class ThumbnailPane : public QListView {
  Q_OBJECT

 public:
  using MarksOf = std::function<ThumbnailMarks(int photo)>;
  using PathOf = std::function<const std::filesystem::path&(int photo)>;
  // `may_leave` tells whether the photo in hand may be left just now. `loader` (the view's, on
  // which a scan asks for its first screen before the pane shows it) outlives the pane's use.
  // `path_of` gives a photo's file, of the scan the pane was last reset to.
  ThumbnailPane(QWidget* parent, ThumbnailLoader& loader, MarksOf marks_of, PathOf path_of,
                std::function<bool()> may_leave);
  // The `count` photos of a new scan, by index; no thumbnail is held any more.
  void reset(std::size_t count);
  // A node's photos, from the top, none chosen; their thumbnails are asked for.
  void show_photos(std::vector<int> photos);
  // The same node's photos after a change of the nodes, the photo in hand kept, quietly.
  void show_again(std::vector<int> photos, int current);
  const std::vector<int>& photos() const { return list_->photos(); }
  bool shows(int photo) const { return list_->row_of(photo) >= 0; }
  // Makes the photo the current one and scrolls to it; false when the pane does not show it.
  bool choose(int photo);
  // The photos selected, in list order.
  std::vector<int> selection() const;
  // The photo's row is drawn anew (its marks changed); all of them.
  void changed(int photo) { list_->changed(photo); }
  void all_changed() { list_->all_changed(); }
  bool has_thumbnail(int photo) const;
  // The shown photos whose 台帳の回転 changed are asked for again, their pictures kept meanwhile.
  void ask_turned();
  std::size_t in_memory() const { return cached_order_.size(); }
  bool loading() const { return loader_.busy(); }
  // What is in view is asked for once the list settles (its size or the window's changed).
  void settle_soon();

 signals:
  // The photo in hand, or -1.
  void current_changed(int photo);
  void selection_changed();
  // A right-click on `photo`, which is in the selection now; `at` on the screen.
  void menu_requested(int photo, const QPoint& at);
  void thumbnail_made();

 private:
  ThumbnailLook look_of(int photo) const;
  void request(int photo);
  void request_first();
  void request_visible();
  void ready(int photo, const Thumbnail& thumbnail);

  MarksOf marks_of_;
  PathOf path_of_;
  std::function<bool()> may_leave_;
  ThumbnailListModel* list_ = nullptr;
  class QTimer* visible_ = nullptr;
  std::vector<std::optional<Thumbnail>> thumbnails_;
  std::deque<int> cached_order_;  // photos with a thumbnail in memory, oldest first
  ThumbnailLoader& loader_;
};
