#pragma once
#include <string>
#include <string_view>

// Whether file names follow Windows' rules here: "\\" separates, a colon names a drive.
#ifdef _WIN32
inline constexpr bool windows_names = true;
#else
inline constexpr bool windows_names = false;
#endif

// A file name part built from user text never leaves its folder: path separators, NUL and
// the other characters a Windows file name cannot hold become "_".
std::string safe_file_name_part(std::string_view utf8);

// A name that can only mean one entry of its folder: not empty, not "." or "..", without "/",
// "\\" or NUL, and on Windows (`windows`) without the colon of a drive; so joining it to a
// folder cannot lead anywhere else.
bool is_plain_folder_name(std::string_view utf8, bool windows = windows_names);

// Whether a file name is short enough for the file systems of its system: 255 bytes on
// POSIX ones, 255 UTF-16 units on Windows (`windows`). Windows' own error for a longer name
// reads as an invalid or missing name, so the length is told before the system is asked.
bool name_fits_file_system(std::string_view utf8, bool windows = windows_names);
