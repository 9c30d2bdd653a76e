#pragma once
// How a photo's "写真情報" entry in the project file fills its fields: over the blackboard's and
// the folders' values, each where the entry sets it.
#include <set>
#include <string>

#include "delivery/delivery_checks.h"
#include "delivery/delivery_photo.h"
#include "project/photo_entries.h"

DeliveryPhoto with_entry(DeliveryPhoto photo, const PhotoEntry& entry);

// Warnings for the entries that name no delivered photo (the entry stays in the file), and
// errors for what the entries hold that is not of their form. `delivered` holds the delivered
// photos' paths in Normalization Form C; with a work type, only its entries are looked at.
void check_entries(const PhotoEntries& entries, const std::set<std::string>& delivered,
                   const std::string& work_type, Findings& out);
