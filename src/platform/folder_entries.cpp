#include "platform/folder_entries.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

#ifdef _WIN32

std::vector<fs::directory_entry> folder_entries(const fs::path& folder, std::error_code& ec) {
  ec.clear();
  std::vector<fs::directory_entry> entries;
  WIN32_FIND_DATAW found;
  // One separator before the "*": the extended form refuses an empty name between two.
  std::wstring pattern = (folder.empty() ? fs::path(L".") : folder).wstring();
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
      if (code != ERROR_NO_MORE_FILES) ec.assign(static_cast<int>(code), std::system_category());
      break;
    }
  }
  FindClose(search);
  return entries;
}

#else

std::vector<fs::directory_entry> folder_entries(const fs::path& folder, std::error_code& ec) {
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  return entries;
}

#endif
