/*
 * Builds a photo's final fields in layers: the folders' values first, then the blackboard, then
 * the user's entry, so the entry has the last word on the fields it sets. The major class is
 * settled at the end, on the combined result. A null blackboard or entry skips its layer.
 */
#include "delivery/entry_fields.h"

#include <utility>

#include "delivery/blackboard_fields.h"
#include "delivery/photo_fields.h"
#include "project/project_file.h"

DeliveryPhoto with_entry(DeliveryPhoto photo, const PhotoEntry& entry) {
  // A flag that is set to false still overrides a true one; only an unset flag leaves the photo's
  // value. Texts have no such state, so an empty one cannot blank out an earlier value.
  if (entry.representative) photo.representative = *entry.representative;
  if (entry.submission_frequency) photo.submission_frequency = *entry.submission_frequency;
  if (!entry.title.empty()) photo.title = entry.title;
  if (!entry.contractor_note.empty()) photo.contractor_note = entry.contractor_note;
  if (!entry.management_value.empty()) photo.management_value = entry.management_value;
  return photo;
}

DeliveryPhoto with_photo_information(DeliveryPhoto from_folders, const Blackboard* blackboard, const PhotoEntry* entry) {
  DeliveryPhoto photo = std::move(from_folders);
  if (blackboard != nullptr) photo = with_blackboard(std::move(photo), *blackboard);
  if (entry != nullptr) photo = with_entry(std::move(photo), *entry);
  return with_settled_major_class(std::move(photo));
}

void check_entries(const PhotoEntries& entries, const std::set<std::string>& present,
                   const std::string& work_type, Findings& out) {
  for (const std::string& problem : entries.problems)
    out.push_back({Severity::error, project_file_name, photo_entries_key, problem});
  // The slash keeps "A" from matching "AB/x.jpg". With no work type the prefix is empty and
  // matches every path; otherwise entries outside the work type are passed over.
  const std::string prefix = work_type.empty() ? "" : work_type + "/";
  for (const auto& [path, entry] : entries.by_path) {
    if (!path.starts_with(prefix) || present.contains(path)) continue;
    out.push_back({Severity::warning, project_file_name, photo_entries_key,
                   "「" + path + "」の写真がありません。項目は残してあります。", FindingKind::entry_without_photo});
  }
}
