#pragma once
// The 電子納品 tab's table: every element PHOTO.XML gets for a photo, built by the delivery's own
// steps, with where each value came from; a 除外 photo gets none.
#include <vector>

#include "app/photo_view_model.h"
#include "delivery/drawing_fields.h"
#include "delivery/field_sources.h"
#include "delivery/photo_facts.h"
#include "tree/reference_drawings.h"

class QTableWidget;

// What a 除外 photo's table says instead of fields.
inline constexpr const char* not_delivered_text = "除外（納品しません）";

// The drawings a delivery of the whole project numbers, for the photos the ledger holds.
std::vector<DeliveryDrawing> view_drawings(const DrawingCollection& collection, const ViewModel& model);

// The rows of `photo` (one the ledger holds): `inputs` as the delivery takes them (its project
// data settled), `facts` read from its file.
std::vector<SourcedField> view_delivered_rows(const ViewPhoto& photo, const FieldInputs& inputs,
                                              const PhotoFacts& facts, const std::vector<DeliveryDrawing>& drawings);

// Fills the table with the rows, or with not_delivered_text alone when `excluded`.
void show_delivered_rows(QTableWidget& table, const std::vector<SourcedField>& rows, bool excluded);
