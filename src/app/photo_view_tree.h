#pragma once
// The tree pane of the photo view: the ledger's nodes (work types, their folders) in the
// ledger's order with their counts. Choosing a node is asked of a guard first (the editor may
// hold a text it must not drop) and then told by node_chosen.
#include <cstddef>
#include <functional>

#include <QTreeWidget>

#include "app/photo_view_model.h"

class PhotoTree : public QTreeWidget {
  Q_OBJECT

 public:
  // `may_leave` tells whether the node in hand may be left just now.
  PhotoTree(QWidget* parent, std::function<bool()> may_leave);

  // The model's nodes anew, none chosen.
  void fill(const ViewModel& model);
  // The counts after a 除外 changed: false when the nodes themselves changed, and the tree was
  // made anew with the node holding `photo` (-1 for none) chosen without a word.
  bool refresh_counts(const ViewModel& model, int photo);
  // The first top node, told by node_chosen; false when there is none.
  bool choose_first();
  // The top node holding `photo`, told by node_chosen when it is another.
  void choose_top_node_of(const ViewModel& model, std::size_t photo);
  // The node chosen, or -1.
  int current_node() const;

 signals:
  void node_chosen(int node);

 private:
  std::function<bool()> may_leave_;
};
