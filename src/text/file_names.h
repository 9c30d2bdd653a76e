#pragma once
#include <string>
#include <string_view>

// A file name part built from user text never leaves its folder: path separators, NUL and
// the other characters a Windows file name cannot hold become "_".
std::string safe_file_name_part(std::string_view utf8);
