#pragma once
// What lies at a path, looked at without following it, and removing a tree without ever
// following a link out of it. On Windows a junction (or any other reparse point) is a link:
// std::filesystem with MinGW-w64 reports a junction as the folder it leads to, so a walk
// that trusted it would go wherever the junction points.
#include <filesystem>
#include <system_error>

enum class EntryKind {
  none,    // nothing there
  folder,  // a folder itself, no link and no junction
  file,    // a regular file itself
  link,    // a symbolic link, a junction or another reparse point
  other,   // a FIFO, a device, a socket
};

// The kind of the entry at `path`. `ec` is set when the system cannot tell; a missing entry
// is `none` without an error.
EntryKind entry_kind(const std::filesystem::path& path, std::error_code& ec);

// Removes the entry at `path`; a folder with everything in it. A link anywhere in the tree is
// removed itself, never what it leads to. Nothing there is no error. On failure `ec` is set
// and the walk stops where it stood.
void remove_in_place(const std::filesystem::path& path, std::error_code& ec);

// Renames the entry at `from` to `to`, replacing a file there, as std::filesystem::rename; a
// failure is given in the system's own code, so its reason can be told.
void rename_entry(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);
