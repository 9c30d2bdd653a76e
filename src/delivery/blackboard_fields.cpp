#include "delivery/blackboard_fields.h"

#include <optional>

namespace {

void put(std::string& field, const std::string& value) {
  if (!value.empty()) field = value;
}

void put(std::optional<std::string>& field, const std::string& value) {
  if (!value.empty()) field = value;
}

void put(bool& field, std::optional<bool> value) {
  if (value) field = *value;
}

}  // namespace

std::string management_value_text(const std::vector<MeasurementItem>& items) {
  std::string text;
  for (const MeasurementItem& item : items) {
    if (!text.empty()) text += "　";
    text += item.name + " 設計値" + item.designed_value + item.unit_name + " 実測値" + item.measured_value +
            item.unit_name;
  }
  return text;
}

DeliveryPhoto with_blackboard(DeliveryPhoto photo, const Blackboard& blackboard) {
  put(photo.major_class, blackboard.large_classification);
  put(photo.photo_class, blackboard.photo_classification);
  put(photo.work_type, blackboard.construction_type);
  put(photo.kind, blackboard.middle_classification);
  put(photo.detail, blackboard.small_classification);
  put(photo.title, blackboard.title);
  if (!blackboard.classification_remarks.empty()) photo.class_reserve = blackboard.classification_remarks;
  put(photo.place, blackboard.shooting_spot);
  put(photo.representative, blackboard.is_representative);
  put(photo.submission_frequency, blackboard.is_frequency_of_submission);
  put(photo.management_value, management_value_text(blackboard.measurement_items));
  put(photo.contractor_note, blackboard.contractor_remarks);
  return photo;
}
