#pragma once
// Where an archive member goes inside the extraction folder.
#include <string>
#include <string_view>
#include <vector>

#include "text/file_names.h"

// The components of a member name (UTF-8) below the extraction folder: "/" separates them
// (with `windows` "\" as well); a drive letter or network-share prefix is dropped, and so are
// empty, "." and ".." components. With `windows`, the characters :<>|"?* become "_" and dots
// and spaces at the end of a component go (a component left empty is dropped). Nothing of
// the result can point outside the folder.
std::vector<std::string> member_path_components(std::string_view member_name,
                                                bool windows = windows_names);

// A member that names a folder: its name ends with a separator.
bool is_folder_member(std::string_view member_name, bool windows = windows_names);
