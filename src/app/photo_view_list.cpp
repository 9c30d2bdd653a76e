/*
 * Serves a flat list of photo indexes to a Qt view, asking for a row's look only when data() first
 * needs it. show() replaces the rows inside a model reset, while changed() and all_changed() drop
 * kept looks and announce it, so the next data() call asks look_of_ again. photos_, looks_ and the
 * reverse map rows_ must stay in step, since one row number serves them all.
 */
#include "app/photo_view_list.h"

#include <utility>

ThumbnailListModel::ThumbnailListModel(LookOf look_of, QObject* parent)
    : QAbstractListModel(parent), look_of_(std::move(look_of)) {}

void ThumbnailListModel::show(std::vector<int> photos) {
  beginResetModel();
  photos_ = std::move(photos);
  rows_.clear();
  for (std::size_t row = 0; row < photos_.size(); ++row) rows_[photos_[row]] = static_cast<int>(row);
  looks_.assign(photos_.size(), std::nullopt);
  endResetModel();
}

int ThumbnailListModel::photo_at(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < photos_.size() ? photos_[static_cast<std::size_t>(row)] : -1;
}

int ThumbnailListModel::row_of(int photo) const {
  const auto found = rows_.find(photo);
  return found == rows_.end() ? -1 : found->second;
}

void ThumbnailListModel::changed(int photo) {
  const int row = row_of(photo);
  if (row < 0) return;
  // Emptied before the signal, as a view may call data() while handling it.
  looks_[static_cast<std::size_t>(row)].reset();
  const QModelIndex at = index(row);
  emit dataChanged(at, at);
}

void ThumbnailListModel::all_changed() {
  // With no rows the last index would be row -1, which is no valid range to announce.
  if (photos_.empty()) return;
  looks_.assign(photos_.size(), std::nullopt);
  emit dataChanged(index(0), index(static_cast<int>(photos_.size()) - 1));
}

int ThumbnailListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a row, and rows of a flat list have no children.
  return parent.isValid() ? 0 : static_cast<int>(photos_.size());
}

const ThumbnailLook& ThumbnailListModel::look(int row) const {
  std::optional<ThumbnailLook>& kept = looks_[static_cast<std::size_t>(row)];
  if (!kept) kept = look_of_(photos_[static_cast<std::size_t>(row)]);
  return *kept;
}

QVariant ThumbnailListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole: return look(index.row()).caption;
    case Qt::DecorationRole: return look(index.row()).icon;
    case Qt::ToolTipRole: return look(index.row()).tool_tip;
    case Qt::ForegroundRole: return look(index.row()).colour;
    default: return {};
  }
}
