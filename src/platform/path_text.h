#pragma once
// File names as UTF-8 text on every platform: the one converter between paths and text.
//
// On Windows an absolute path is held in its extended-length form ("\\?\C:\…",
// "\\?\UNC\server\share\…"), which the system's calls take past 260 characters; text for
// people (messages, the shell, the settings) is the plain form. Every absolute path enters the
// program through path_of_utf8 or absolute_path, and paths below one are made by joining names
// to it, so they keep the form.
#include <filesystem>
#include <string>
#include <string_view>

// The plain form, for messages and the shell.
std::string utf8_of(const std::filesystem::path& path);
// The same with "/" between the components on every platform.
std::string generic_utf8_of(const std::filesystem::path& path);
// The path of a text; an absolute one on Windows in the extended-length form.
std::filesystem::path path_of_utf8(std::string_view utf8);

// `folder / path_of_utf8(name)` for one name of the folder's listing, made in one go: the walk
// makes one for every photo.
std::filesystem::path joined_path(const std::filesystem::path& folder, const std::string& name);

// The path made absolute (against the current folder), without "." and ".." parts and without
// a separator at its end but at a root; on Windows in the extended-length form.
std::filesystem::path absolute_path(const std::filesystem::path& path);
// Whether the path names a place without the current folder (on Windows a drive with its root
// folder, a share or an extended-length path; not "C:x" nor "\x").
bool is_absolute_path(const std::filesystem::path& path);
// `path` relative to `base`, compared name by name as written; empty when it does not lie
// below `base` or the two are not alike (absolute and relative, another drive).
std::filesystem::path relative_to(const std::filesystem::path& path, const std::filesystem::path& base);
// absolute_path with links resolved as far as the path exists (std::filesystem's
// weakly_canonical), in the same form.
std::filesystem::path resolved_path(const std::filesystem::path& path, std::error_code& ec);

// Windows' path rules as pure text functions, so they are tested on every system.
namespace windows_path {
// The extended-length form of an absolute path ("C:\a", "C:/a", "\\server\share\a"): "\\?\"
// (or "\\?\UNC\") with backslashes only, repeated separators merged, "." and ".." parts
// resolved (the system no longer does it for such paths) and no separator at the end but at
// the drive's root. A relative path ("a\b", "C:a", "\a"), a path already in that form and a
// device path ("\\.\…") are kept as they are.
std::string extended_form(std::string_view path);
// The plain form of an extended-length path ("\\?\C:\a" → "C:\a", "\\?\UNC\s\x" → "\\s\x");
// anything else as it is.
std::string plain_form(std::string_view path);
// Whether the text names an absolute path in Windows' rules (see is_absolute_path).
bool is_absolute(std::string_view path);
}  // namespace windows_path
