#pragma once
// The photo view's window and pane sizes: read from the settings record's "写真一覧", fitted to
// the screen's available area and to the panes' minimums, and written back on their own.
#include <QList>
#include <QSize>

#include <nlohmann/json.hpp>

struct ViewSizes {
  QSize window;
  QList<int> panes;  // the splitter's three, left to right
};

// The sizes `kept` holds (the record's member; anything else gives the defaults), the window no
// larger than `available` and each pane no smaller than its `minimum`: a record written on
// another screen, or by hand, never hides a pane or a part of the window.
ViewSizes fitted_view_sizes(const nlohmann::ordered_json* kept, const QSize& available, const QList<int>& minimum);

// The record's member for these sizes: {"width", "height", "panes"}.
nlohmann::ordered_json view_sizes_member(const ViewSizes& sizes);
