#include "platform/plain_entry.h"

#include "platform/folder_entries.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

std::error_code last_error() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

// The attributes of the entry itself: GetFileAttributesW does not follow a reparse point.
DWORD attributes_of(const fs::path& path, std::error_code& ec) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      ec.assign(static_cast<int>(error), std::system_category());
  }
  return attributes;
}

// One entry, a link as the link: RemoveDirectoryW takes a junction or a folder link away
// without touching what it leads to.
void remove_one(const fs::path& path, std::error_code& ec) {
  const DWORD attributes = attributes_of(path, ec);
  if (ec || attributes == INVALID_FILE_ATTRIBUTES) return;
  const bool removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ::RemoveDirectoryW(path.c_str()) != 0
                                                                     : ::DeleteFileW(path.c_str()) != 0;
  if (!removed) ec = last_error();
}

#else

void remove_one(const fs::path& path, std::error_code& ec) { fs::remove(path, ec); }

#endif

}  // namespace

EntryKind entry_kind(const fs::path& path, std::error_code& ec) {
  ec.clear();
#ifdef _WIN32
  const DWORD attributes = attributes_of(path, ec);
  if (ec || attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::none;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::link;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::other;
  return EntryKind::file;
#else
  const fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) {
    ec.clear();
    return EntryKind::none;
  }
  if (ec) return EntryKind::none;
  switch (status.type()) {
    case fs::file_type::directory: return EntryKind::folder;
    case fs::file_type::regular: return EntryKind::file;
    case fs::file_type::symlink: return EntryKind::link;
    default: return EntryKind::other;
  }
#endif
}

void remove_in_place(const fs::path& path, std::error_code& ec) {
  const EntryKind kind = entry_kind(path, ec);
  if (ec || kind == EntryKind::none) return;
  if (kind == EntryKind::folder) {
    // The names first, then the removals: a folder is not changed while it is read.
    std::vector<fs::path> children;
    for (const fs::directory_entry& entry : folder_entries(path, ec)) children.push_back(entry.path());
    if (ec) return;
    for (const fs::path& child : children) {
      remove_in_place(child, ec);
      if (ec) return;
    }
  }
  remove_one(path, ec);
}

void rename_entry(const fs::path& from, const fs::path& to, std::error_code& ec) {
#ifdef _WIN32
  // The system's own code: std::filesystem::rename of MinGW-w64 turns every failure but a
  // refused access into an I/O error, so a vanished photo would not read as missing.
  ec.clear();
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
    ec.assign(static_cast<int>(GetLastError()), std::system_category());
#else
  fs::rename(from, to, ec);
#endif
}
