#pragma once
// One photo's record as PHOTO.XML gets it, built in the delivery's steps: its place in the tree
// and its number in the delivery, then its blackboard, its entry and its file. The delivery and
// the photo view both build it here, so the view shows what the XML gets.
#include <cstddef>
#include <string>
#include <vector>

#include "delivery/delivery_checks.h"
#include "delivery/delivery_photo.h"
#include "delivery/drawing_fields.h"
#include "delivery/photo_facts.h"
#include "delivery/photo_fields.h"
#include "photo/blackboard.h"
#include "project/photo_entries.h"
#include "tree/photo_record.h"

// The photo's place in the tree: the names of its folders below the project folder, the
// work-type folder first, and its file name.
struct TreePlace {
  std::vector<std::string> folders;
  std::string file_name;
  std::string relative;  // with "/" on every system
};
TreePlace tree_place(const PhotoRecord& photo);

// "P0000001.JPG" for serial 1.
std::string serial_file_name(std::size_t serial);

// The project's data as the mapping takes it: its 写真区分 as one of the nine values (a short
// form stands for its value); a value that is none of them is an error and the default is taken.
DeliveryProjectData settled_project_data(DeliveryProjectData project, Findings& findings);

// What the tree gives the photo that is `serial`th (from 1) of the delivery: the mapped fields,
// its source, serial and file name, and its drawings' 付加情報.
DeliveryPhoto photo_from_tree(const TreePlace& place, std::size_t serial, const DeliveryProjectData& project,
                              PhotoDrawingLists& drawings);
// The record written for it, from photo_from_tree's: the blackboard's and the entry's values
// (either may be null), the settled 写真-大分類, the shoot date of `facts`, letters and digits
// made half-width; the findings of those steps and of the file go to `findings`.
DeliveryPhoto delivered_photo(DeliveryPhoto from_tree, const TreePlace& place, const DeliveryProjectData& project,
                              const Blackboard* blackboard, const PhotoEntry* entry, const PhotoFacts& facts,
                              Findings& findings);
