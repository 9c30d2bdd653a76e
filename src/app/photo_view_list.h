#pragma once
// The thumbnail list's rows: the photos of the selected tree node, one row each, without an item
// object per photo, so a node of thousands of photos opens at once. A row's look (its caption,
// its marked thumbnail) is asked of the view when the row is first drawn and kept until the
// photo changes.
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QAbstractListModel>
#include <QColor>
#include <QIcon>
#include <QString>

struct ThumbnailLook {
  QString caption;  // "No.3\nb.jpg"
  QString tool_tip;
  QColor colour;    // of the caption
  QIcon icon;
};

class ThumbnailListModel : public QAbstractListModel {
 public:
  using LookOf = std::function<ThumbnailLook(int photo)>;
  explicit ThumbnailListModel(LookOf look_of, QObject* parent = nullptr);

  // Shows these photos (indexes into the view's model), in this order.
  void show(std::vector<int> photos);
  const std::vector<int>& photos() const { return photos_; }
  int photo_at(int row) const;
  // The photo's row, or -1 when the list does not show it.
  int row_of(int photo) const;
  // The photo's look is asked again when its row is next drawn.
  void changed(int photo);
  void all_changed();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const ThumbnailLook& look(int row) const;

  LookOf look_of_;
  std::vector<int> photos_;
  std::unordered_map<int, int> rows_;  // photo → row
  mutable std::vector<std::optional<ThumbnailLook>> looks_;  // per row, once drawn
};
