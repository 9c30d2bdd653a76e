#pragma once
// Naming rules of the photo tree: which files are photos, which folders are left out, and
// what folder and file names say about groups, work content and signboards.
#include <string>
#include <string_view>
#include <vector>

#include "graphics/alignment.h"

// Name, lower-cased, ends with ".jpg", ".jpeg" or ".heic".
bool is_photo_file(std::string_view file_name);
// Name, lower-cased, ends with ".tif", ".tiff", ".png", ".svg", ".bmp", ".gif", ".heif" or
// ".webp": a picture the ledger and the delivery do not take, which the delivery names.
bool is_other_picture_file(std::string_view file_name);
// Folders whose names begin with "_" are left out of the ledger.
bool is_excluded_folder(std::string_view folder_name);
// Text after the first "_"; the whole name when it has none.
std::string display_name(std::string_view name);
// Text before the first "_"; the whole name when it has none.
std::string control_part(std::string_view name);

// The components a photo's rules read: folder names from the project folder down, the
// file's own name last (PhotoRecord::components).
using Components = std::vector<std::string>;

// Component 0 when the photo lies in a folder ("\" splits too, on every platform), or "" for
// a photo directly in the project folder.
std::string group_key(const Components& components);
// Display work type of a group key (not trimmed).
std::string display_kousyu_of(std::string_view group_key);

// The group a photo belongs to, as its title page, slots and signboard name it.
struct PhotoGroup {
  std::string key;             // group_key
  std::string display_kousyu;  // display_kousyu_of(key)
};
PhotoGroup photo_group(const Components& components);

// Work content: the display names of the folders between the work type and the photo. In the
// memo each name but the first follows a ";" and an empty name adds nothing; on the signboard
// each name follows a ";".
std::string work_content_memo(const Components& components);
std::string work_content_signboard(const Components& components);

struct ControlCodes {
  Corner corner = Corner::none;
  Align align = Align::centre;
};
// The signboard's corner and alignment from the codes before the first "_" of each component.
ControlCodes control_codes(const Components& components);
