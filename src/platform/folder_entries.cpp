/*
 * Lists one folder, with a separate implementation per system. On Windows folder_items builds on
 * folder_entries, which walks a FindFirstFileExW search; elsewhere folder_entries uses
 * directory_iterator, while folder_items reads the directory stream itself to take each kind from
 * the listing. System failures go into `ec`, so a caller checks it before taking the result as
 * complete.
 */
#include "platform/folder_entries.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>
#endif

#include "platform/path_text.h"

namespace fs = std::filesystem;

#ifdef _WIN32

std::vector<fs::directory_entry> folder_entries(const fs::path& folder, std::error_code& ec) {
  ec.clear();
  std::vector<fs::directory_entry> entries;
  WIN32_FIND_DATAW found;
  // One separator before the "*": the extended form refuses an empty name between two.
  std::wstring pattern = (folder.empty() ? fs::path(L".") : folder).wstring();
  // "C:\photos" becomes "C:\photos\*", while "C:\" already ends in a separator and becomes "C:\*".
  if (!pattern.ends_with(L'\\') && !pattern.ends_with(L'/')) pattern += L'\\';
  pattern += L'*';
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND) ec.assign(static_cast<int>(code), std::system_category());
    return entries;  // a drive's empty root has not even "."
  }
  for (;;) {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") {
      std::error_code ignored;  // the entry's type is read again when asked for
      entries.emplace_back(folder / fs::path(std::wstring(name)), ignored);
    }
    if (!FindNextFileW(search, &found)) {
      const DWORD code = GetLastError();
      // Running out of files is the normal end of a search; another code means the list is cut
      // short.
      if (code != ERROR_NO_MORE_FILES) ec.assign(static_cast<int>(code), std::system_category());
      break;
    }
  }
  FindClose(search);
  return entries;
}

std::vector<FolderItem> folder_items(const fs::path& folder, std::error_code& ec) {
  std::vector<FolderItem> items;
  for (const fs::directory_entry& entry : folder_entries(folder, ec)) {
    std::error_code type_ec;
    // is_directory follows links, so the link test comes first. An entry whose type cannot be read
    // counts as no folder.
    const bool is_folder = !entry.is_symlink(type_ec) && entry.is_directory(type_ec);
    items.push_back({utf8_of(entry.path().filename()), is_folder});
  }
  return items;
}

#else

std::vector<fs::directory_entry> folder_entries(const fs::path& folder, std::error_code& ec) {
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  return entries;
}

std::vector<FolderItem> folder_items(const fs::path& folder, std::error_code& ec) {
  ec.clear();
  std::vector<FolderItem> items;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    ec.assign(errno, std::generic_category());
    return items;
  }
  for (;;) {
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // zeroed each turn because the fstatat below may have set it.
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) ec.assign(errno, std::generic_category());
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool is_folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {  // file systems that do not tell the kind in the listing
      struct stat st {};
      is_folder = fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    // The name is copied because the next readdir may overwrite `entry`.
    items.push_back({std::string(name), is_folder});
  }
  closedir(dir);
  return items;
}

#endif
