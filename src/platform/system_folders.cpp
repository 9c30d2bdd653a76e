/*
 * Asks the system for the program's own folder and for the Windows font folder, and gives an empty
 * path where it gets no answer.
 */
#include "platform/system_folders.h"

#include <string>

#include "platform/path_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

std::string utf8_of_wide(const std::wstring& wide) { return utf8_of(fs::path(wide)); }

}  // namespace

fs::path program_folder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A name that is cut short fills the buffer and returns its full size, so only a smaller
    // length is a whole name; 260 characters grow to 520, then 1040.
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);  // cut short: a longer buffer
  }
  return path_of_utf8(utf8_of_wide(name)).parent_path();
}

fs::path system_fonts_folder() {
  // The system's Windows folder, not a user's one under a terminal server.
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
  // A length of MAX_PATH or more is the size needed, with no folder written.
  if (length == 0 || length >= MAX_PATH) return {};
  return path_of_utf8(utf8_of_wide(std::wstring(folder, length))) / "Fonts";
}

#else

fs::path program_folder() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : program.parent_path();
}

fs::path system_fonts_folder() { return {}; }

#endif
