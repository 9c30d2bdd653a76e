/*
 * Works out one photo's table rows by running the delivery's steps on its record, and puts such
 * rows into a table widget. view_drawings comes first, since view_delivered_rows takes a list of
 * drawings like the one it returns.
 */
#include "app/photo_view_fields.h"

#include <QTableWidget>

#include "app/window_look.h"
#include "delivery/delivered_photo.h"

std::vector<DeliveryDrawing> view_drawings(const DrawingCollection& collection, const ViewModel& model) {
  // Most projects have no drawing: no copy of thousands of records to find that none is used.
  if (collection.drawings.empty()) return {};
  PhotoList held;
  for (const ViewPhoto& photo : model.photos)
    if (photo.delivery_serial > 0) held.push_back(photo.record);
  return delivered_drawings(collection, held);
}

std::vector<SourcedField> view_delivered_rows(const ViewPhoto& photo, const FieldInputs& inputs,
                                              const PhotoFacts& facts, const std::vector<DeliveryDrawing>& drawings) {
  // The serial is cast to an unsigned type below, so it must not be negative; view_drawings counts
  // only serials above zero as held.
  const TreePlace place = tree_place(photo.record);
  PhotoDrawingLists lists(drawings);
  Findings findings;  // the checks' to show, not the table's
  const DeliveryPhoto record =
      delivered_photo(photo_from_tree(place, static_cast<std::size_t>(photo.delivery_serial), inputs.project, lists),
                      place, inputs.project, inputs.blackboard, inputs.entry, facts, findings);
  return delivered_rows(inputs, record);
}

void show_delivered_rows(QTableWidget& table, const std::vector<SourcedField>& rows, bool excluded) {
  // An excluded photo leaves row 0 spanning three columns, which would hide the value and source
  // of the next photo's first row.
  table.clearSpans();
  if (excluded) {
    table.setRowCount(1);
    table.setItem(0, 0, new QTableWidgetItem(q(not_delivered_text)));
    table.setSpan(0, 0, 1, 3);
    return;
  }
  table.setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const SourcedField& row = rows[static_cast<std::size_t>(r)];
    table.setItem(r, 0, new QTableWidgetItem(q(row.name)));
    table.setItem(r, 1, new QTableWidgetItem(q(row.value)));
    table.setItem(r, 2, new QTableWidgetItem(field_source_text(row.source)));
  }
}
