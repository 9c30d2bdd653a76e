#pragma once
// One photo's "写真情報" entry written into the project file's object: only the entry's own keys
// change, every other key of the entry and of the file stays where and as it was.
#include <string>

#include <nlohmann/json.hpp>

#include "project/photo_entries.h"

// Puts `entry` for the photo at `relative_path` ("/" separators; an existing member spelled in
// another normalization is the same photo) into `project_object`. A member left with no key
// is removed, and "写真情報" with it once it is left empty. Whether anything
// changed. Throws std::runtime_error, changing nothing, where "写真情報" or the photo's member is
// not an object.
bool store_photo_entry(nlohmann::ordered_json& project_object, const std::string& relative_path,
                       const PhotoEntry& entry);
