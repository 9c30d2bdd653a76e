#pragma once
// How a photo's "写真情報" entry in the project file fills its fields: over the blackboard's and
// the folders' values, each where the entry sets it.
#include <set>
#include <string>
#include <vector>

#include "delivery/delivery_checks.h"
#include "delivery/delivery_photo.h"
#include "delivery/photo_fields.h"
#include "photo/blackboard.h"
#include "project/photo_entries.h"

DeliveryPhoto with_entry(DeliveryPhoto photo, const PhotoEntry& entry);

// Every step over what the folders give, in the delivery's order: the blackboard's values, the
// entry's, then the settled 写真-大分類. `blackboard` and `entry` may be null. The delivery and
// the photo view both take a photo's fields from here, so they cannot tell two stories.
DeliveryPhoto with_photo_information(DeliveryPhoto from_folders, const Blackboard* blackboard, const PhotoEntry* entry);
// The same before the 写真-大分類 is settled: a photo outside 工事 still holds its 写真区分.
DeliveryPhoto with_given_fields(DeliveryPhoto from_folders, const Blackboard* blackboard, const PhotoEntry* entry);

// Whether anyone gave the photo its 写真区分: its entry, its blackboard, one of its folders, or
// the project file by name (the default alone gives none).
bool photo_class_given(const std::vector<std::string>& folders, const DeliveryProjectData& project,
                       const Blackboard* blackboard, const PhotoEntry* entry);
// `photo` is with_given_fields's. A note when a 写真区分 someone gave is not written because
// the photo's 写真-大分類 is not 工事, and errors for an entry's 写真-大分類 or 写真区分 that is
// none of the values.
void check_given_classes(const DeliveryPhoto& photo, bool class_given, const PhotoEntry* entry, Findings& out);

// Warnings for the entries that name no photo of the project (the entry stays in the file), and
// errors for what the entries hold that is not of their form. `present` holds the photos' paths
// in Normalization Form C, 除外 ones included; with a work type, only its entries are looked at.
void check_entries(const PhotoEntries& entries, const std::set<std::string>& present,
                   const std::string& work_type, Findings& out);
