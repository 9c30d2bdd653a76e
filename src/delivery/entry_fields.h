#pragma once
// How a photo's "写真情報" entry in the project file fills its fields: over the blackboard's and
// the folders' values, each where the entry sets it.
#include <set>
#include <string>

#include "delivery/delivery_checks.h"
#include "delivery/delivery_photo.h"
#include "photo/blackboard.h"
#include "project/photo_entries.h"

DeliveryPhoto with_entry(DeliveryPhoto photo, const PhotoEntry& entry);

// Every step over what the folders give, in the delivery's order: the blackboard's values, the
// entry's, then the settled 写真-大分類. `blackboard` and `entry` may be null. The delivery and
// the photo view both take a photo's fields from here, so they cannot tell two stories.
DeliveryPhoto with_photo_information(DeliveryPhoto from_folders, const Blackboard* blackboard, const PhotoEntry* entry);

// Warnings for the entries that name no photo of the project (the entry stays in the file), and
// errors for what the entries hold that is not of their form. `present` holds the photos' paths
// in Normalization Form C, 除外 ones included; with a work type, only its entries are looked at.
void check_entries(const PhotoEntries& entries, const std::set<std::string>& present,
                   const std::string& work_type, Findings& out);
