/*
 * Turns the model's node list into tree items and a change of current item into node_chosen, once
 * may_leave_ agrees. Each item carries its node's index in model.nodes, and the lookups go through
 * that index, so they need the model the tree was last filled from. Filling and restoring block
 * the tree's signals; choose_first and choose_top_node_of do not, so they pass the guard as a
 * click does.
 */
#include "app/photo_view_tree.h"

#include <algorithm>
#include <vector>

#include <QTreeWidgetItemIterator>

#include "app/window_look.h"

namespace {

constexpr int node_role = Qt::UserRole;
constexpr int least_tree_width = 120;

int node_of(const QTreeWidgetItem* item) { return item->data(0, node_role).toInt(); }

bool holds(const ViewNode& node, std::size_t photo) {
  return std::find(node.photos.begin(), node.photos.end(), photo) != node.photos.end();
}

}  // namespace

PhotoTree::PhotoTree(QWidget* parent, std::function<bool()> may_leave)
    : QTreeWidget(parent), may_leave_(std::move(may_leave)) {
  setObjectName("photo_tree");
  setHeaderHidden(true);
  setMinimumWidth(least_tree_width);
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem* before) {
    if (!item) return;
    // The current item has already changed when this runs, so a refusal puts `before` back,
    // blocked so that the guard is not asked again.
    if (!may_leave_()) {
      const QSignalBlocker quiet(this);
      setCurrentItem(before);
      return;
    }
    emit node_chosen(node_of(item));
  });
}

void PhotoTree::fill(const ViewModel& model) {
  const QSignalBlocker quiet(this);
  clear();
  std::vector<QTreeWidgetItem*> items;
  for (std::size_t i = 0; i < model.nodes.size(); ++i) {
    const ViewNode& node = model.nodes[i];
    // A parent must precede its children in model.nodes: at i = 2 only items[0] and items[1] exist
    // to hang the node under.
    auto* item = node.parent < 0 ? new QTreeWidgetItem(this)
                                 : new QTreeWidgetItem(items[static_cast<std::size_t>(node.parent)]);
    item->setText(0, q(node_caption(node)));
    item->setData(0, node_role, static_cast<int>(i));
    items.push_back(item);
  }
  expandAll();
}

bool PhotoTree::refresh_counts(const ViewModel& model, int photo) {
  std::vector<QTreeWidgetItem*> items;
  for (QTreeWidgetItemIterator it(this); *it; ++it) items.push_back(*it);
  // With as many nodes as items only the captions are rewritten, which keeps the current item and
  // what is folded.
  if (items.size() == model.nodes.size()) {
    for (QTreeWidgetItem* item : items)
      item->setText(0, q(node_caption(model.nodes[static_cast<std::size_t>(node_of(item))])));
    return true;
  }
  // A 除外 that joins or parts groups of the project folder's photos: the tree anew, on the
  // node of the photo in hand.
  fill(model);
  if (photo < 0) return false;
  // The walk meets a parent before its children, so the topmost holder is chosen.
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    if (holds(model.nodes[static_cast<std::size_t>(node_of(*it))], static_cast<std::size_t>(photo))) {
      const QSignalBlocker quiet(this);
      setCurrentItem(*it);
      break;
    }
  return false;
}

bool PhotoTree::choose_first() {
  if (topLevelItemCount() == 0) return false;
  setCurrentItem(topLevelItem(0));
  return true;
}

void PhotoTree::choose_top_node_of(const ViewModel& model, std::size_t photo) {
  // The top node holding the photo: its work type, or the first node.
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = topLevelItem(i);
    if (holds(model.nodes[static_cast<std::size_t>(node_of(item))], photo)) {
      setCurrentItem(item);
      return;
    }
  }
}

int PhotoTree::current_node() const {
  const QTreeWidgetItem* item = currentItem();
  return item ? node_of(item) : -1;
}
