/*
 * Builds one photo's delivery record in two stages: photo_from_tree fills it from the folder names
 * and the serial, then delivered_photo lays the blackboard and the entry over it and runs the
 * checks. Both take the TreePlace that tree_place makes. Problems found here are added to the
 * caller's Findings, so a photo with errors still gets a record.
 */
#include "delivery/delivered_photo.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "delivery/entry_fields.h"
#include "project/project_file.h"
#include "text/unicode.h"

namespace {

std::string xml_date(const ShootDateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

}  // namespace

TreePlace tree_place(const PhotoRecord& photo) {
  TreePlace place;
  place.folders = photo.components;
  place.relative = entry_key(photo.components);
  // back() and pop_back() are undefined on an empty vector; without components the file name stays
  // empty.
  if (!place.folders.empty()) {
    place.file_name = place.folders.back();
    place.folders.pop_back();
  }
  return place;
}

std::string serial_file_name(std::size_t serial) {
  char name[32];
  // Seven digits is a minimum: 42 gives P0000042.JPG, 10000000 gives P10000000.JPG.
  std::snprintf(name, sizeof name, "P%07zu.JPG", serial);
  return name;
}

DeliveryProjectData settled_project_data(DeliveryProjectData project, Findings& findings) {
  if (std::optional<std::string> value = photo_class_of(nfc(project.photo_class))) {
    project.photo_class = *value;
    return project;
  }
  // The finding quotes the text as typed, so it is made before the default replaces it.
  findings.push_back({Severity::error, project_file_name, "写真区分",
                      "「" + project.photo_class + "」は写真区分の値ではありません。"});
  project.photo_class = default_photo_class;
  return project;
}

DeliveryPhoto photo_from_tree(const TreePlace& place, std::size_t serial, const DeliveryProjectData& project,
                              PhotoDrawingLists& drawings) {
  DeliveryPhoto photo = map_photo_fields(place.folders, place.file_name, project);
  photo.source = place.relative;
  photo.serial = static_cast<int>(serial);
  photo.file_name = serial_file_name(serial);
  photo.drawings = drawings.of(place.folders);
  return photo;
}

DeliveryPhoto delivered_photo(DeliveryPhoto from_tree, const TreePlace& place, const DeliveryProjectData& project,
                              const Blackboard* blackboard, const PhotoEntry* entry, const PhotoFacts& facts,
                              Findings& findings) {
  DeliveryPhoto given = with_given_fields(std::move(from_tree), blackboard, entry);
  check_given_classes(given, photo_class_given(place.folders, project, blackboard, entry), entry, findings);
  DeliveryPhoto photo = with_settled_major_class(std::move(given));
  // Without a date in the facts, shoot_date stays as the earlier steps left it.
  if (const std::optional<ShootDateTime> shot = delivery_shoot_date(facts)) photo.shoot_date = xml_date(*shot);
  check_photo_file(photo, facts, findings);
  // Runs before check_texts, so that the texts are checked in their converted form.
  photo = with_half_width_alphanumerics(std::move(photo), findings);
  note_japanese_name_left_out(photo, place.file_name, findings);
  check_texts(photo, findings);
  check_work_type_given(photo, findings);
  return photo;
}
