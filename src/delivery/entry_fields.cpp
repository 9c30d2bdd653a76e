/*
 * Lays what a photo's blackboard and entry give over the record its folders filled, later values
 * winning, and checks what was given. The record passes by value from step to step: the blackboard
 * first, the entry next, the 写真-大分類 settled last. The two checks append findings and change no
 * record; the one for classes needs the record from before settling, as settling may drop the very
 * class it reports on.
 */
#include "delivery/entry_fields.h"

#include <utility>

#include "delivery/blackboard_fields.h"
#include "delivery/photo_fields.h"
#include "project/project_file.h"
#include "text/unicode.h"

DeliveryPhoto with_entry(DeliveryPhoto photo, const PhotoEntry& entry) {
  // The marks are optional, so an entry can also turn one off: a set false overwrites, an unset
  // mark leaves the field. For the texts below empty means not set, so an entry cannot blank a
  // field.
  if (entry.representative) photo.representative = *entry.representative;
  if (entry.submission_frequency) photo.submission_frequency = *entry.submission_frequency;
  if (!entry.major_class.empty()) photo.major_class = entry.major_class;
  // A short form stands for its full value; a text that is none of them is the checks' to refuse.
  if (!entry.photo_class.empty()) photo.photo_class = photo_class_of(entry.photo_class).value_or(entry.photo_class);
  if (!entry.work_type.empty()) photo.work_type = entry.work_type;
  if (!entry.title.empty()) photo.title = entry.title;
  if (!entry.place.empty()) photo.place = entry.place;
  if (!entry.contractor_note.empty()) photo.contractor_note = entry.contractor_note;
  if (!entry.management_value.empty()) photo.management_value = entry.management_value;
  return photo;
}

DeliveryPhoto with_given_fields(DeliveryPhoto from_folders, const Blackboard* blackboard, const PhotoEntry* entry) {
  DeliveryPhoto photo = std::move(from_folders);
  if (blackboard != nullptr) photo = with_blackboard(std::move(photo), *blackboard);
  if (entry != nullptr) photo = with_entry(std::move(photo), *entry);
  return photo;
}

DeliveryPhoto with_photo_information(DeliveryPhoto from_folders, const Blackboard* blackboard, const PhotoEntry* entry) {
  return with_settled_major_class(with_given_fields(std::move(from_folders), blackboard, entry));
}

bool photo_class_given(const std::vector<std::string>& folders, const DeliveryProjectData& project,
                       const Blackboard* blackboard, const PhotoEntry* entry) {
  // A text of the entry or the blackboard counts as given even when it is no 写真区分 value; the
  // folders' names must match one.
  return (entry != nullptr && !entry->photo_class.empty()) ||
         (blackboard != nullptr && !blackboard->photo_classification.empty()) || folder_photo_class(folders) ||
         project.photo_class_named;
}

void check_given_classes(const DeliveryPhoto& photo, bool class_given, const PhotoEntry* entry, Findings& out) {
  if (entry != nullptr && !entry->major_class.empty() && !is_major_class(entry->major_class))
    out.push_back({Severity::error, photo.source, "写真-大分類",
                   "写真情報の「" + entry->major_class + "」は写真-大分類の値ではありません。"});
  // An entry's unknown 大分類 is already in the record and counts as not 工事, so such a photo can get
  // both the error above and the note below.
  const bool construction = photo.major_class == construction_major_class;
  if (construction && entry != nullptr && !entry->photo_class.empty() && !photo_class_of(entry->photo_class))
    out.push_back({Severity::error, photo.source, "写真区分",
                   "写真情報の「" + entry->photo_class + "」は写真区分の値ではありません。"});
  if (!construction && class_given && photo.photo_class)
    out.push_back({Severity::note, photo.source, "写真区分",
                   "写真-大分類が「工事」でないため、写真区分「" + *photo.photo_class + "」は記入しません。"});
}

void check_entries(const PhotoEntries& entries, const std::set<std::string>& present,
                   const std::string& work_type, Findings& out) {
  // The slash keeps 舗装工 from also taking in 舗装工2/a.jpg. An empty prefix matches every path, so
  // without a work type all entries are looked at.
  const std::string prefix = work_type.empty() ? "" : nfc(work_type) + "/";
  // A problem without a path belongs to no single work type and is reported whichever is chosen.
  for (const PhotoEntries::Problem& problem : entries.problems)
    if (problem.path.empty() || problem.path.starts_with(prefix))
      out.push_back({Severity::error, project_file_name, photo_entries_key, problem.text});
  for (const auto& [path, entry] : entries.by_path) {
    if (!path.starts_with(prefix) || present.contains(path)) continue;
    out.push_back({Severity::warning, project_file_name, photo_entries_key,
                   "「" + path + "」の写真がありません。項目は残してあります。", FindingKind::entry_without_photo});
  }
}
