#pragma once
// How a photo's "写真情報" entry in the project file fills its fields: over the blackboard's and
// the folders' values, each where the entry sets it.
#include <set>
#include <string>

#include "delivery/delivery_checks.h"
#include "delivery/delivery_photo.h"
#include "project/photo_entries.h"

DeliveryPhoto with_entry(DeliveryPhoto photo, const PhotoEntry& entry);

// Warnings for the entries that name no photo of the project (the entry stays in the file), and
// errors for what the entries hold that is not of their form. `present` holds the photos' paths
// in Normalization Form C, 除外 ones included; with a work type, only its entries are looked at.
void check_entries(const PhotoEntries& entries, const std::set<std::string>& present,
                   const std::string& work_type, Findings& out);
