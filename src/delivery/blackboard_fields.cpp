/*
 * Lays a blackboard's values over a photo's fields. The put overloads share one rule, that a
 * missing value leaves the field alone, and with_blackboard applies them to its own copy of the
 * photo.
 */
#include "delivery/blackboard_fields.h"

#include <optional>

#include "delivery/photo_fields.h"

namespace {

void put(std::string& field, const std::string& value) {
  if (!value.empty()) field = value;
}

void put(std::optional<std::string>& field, const std::string& value) {
  if (!value.empty()) field = value;
}

// The optional keeps a given false apart from no value: false overwrites a true from the folders,
// nullopt leaves it.
void put(bool& field, std::optional<bool> value) {
  if (value) field = *value;
}

}  // namespace

DeliveryPhoto with_blackboard(DeliveryPhoto photo, const Blackboard& blackboard) {
  put(photo.major_class, blackboard.large_classification);
  // A short form stands for its full value; a text that is none of them is the checks' to refuse.
  const std::string& photo_class = blackboard.photo_classification;
  put(photo.photo_class, photo_class_of(photo_class).value_or(photo_class));
  put(photo.work_type, blackboard.construction_type);
  put(photo.kind, blackboard.middle_classification);
  put(photo.detail, blackboard.small_classification);
  put(photo.title, blackboard.title);
  // The list is replaced as a whole: one remark on the blackboard is enough to drop all of the
  // folders'.
  if (!blackboard.classification_remarks.empty()) photo.class_reserve = blackboard.classification_remarks;
  put(photo.place, blackboard.shooting_spot);
  put(photo.representative, blackboard.is_representative);
  put(photo.submission_frequency, blackboard.is_frequency_of_submission);
  put(photo.management_value, management_value_text(blackboard.measurement_items));
  put(photo.contractor_note, blackboard.contractor_remarks);
  return photo;
}
