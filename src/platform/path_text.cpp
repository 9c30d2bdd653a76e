#include "platform/path_text.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace windows_path {

namespace {

constexpr std::string_view extended_lead = "\\\\?\\";
constexpr std::string_view unc_lead = "\\\\?\\UNC\\";

bool is_separator(char c) { return c == '\\' || c == '/'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool has_drive_root(std::string_view path) {
  return path.size() >= 3 && is_letter(path[0]) && path[1] == ':' && is_separator(path[2]);
}
// "\\server…", "\\?\…" and "\\.\…" alike.
bool has_double_lead(std::string_view path) {
  return path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]) && !is_separator(path[2]);
}
// "\\?\…" or "\\.\…" with either separator: the system's own forms, kept as written.
bool is_device_form(std::string_view path) {
  return path.size() >= 4 && has_double_lead(path) && (path[2] == '?' || path[2] == '.') && is_separator(path[3]);
}

std::vector<std::string_view> names_of(std::string_view text) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !is_separator(text[i])) continue;
    names.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return names;
}

// The names after a root, "." and ".." resolved; ".." at the root stays there, as the system
// resolves it.
std::string joined_below(const std::string& root, const std::vector<std::string_view>& names) {
  std::vector<std::string_view> kept;
  for (std::string_view name : names) {
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(name);
  }
  std::string out = root;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0 || !out.ends_with('\\')) out += '\\';
    out += kept[i];
  }
  return out;
}

}  // namespace

std::string extended_form(std::string_view path) {
  if (is_device_form(path)) return std::string(path);
  if (has_drive_root(path)) {
    // One spelling of the drive, so two texts of one folder stay equal.
    const char drive = path[0] >= 'a' && path[0] <= 'z' ? static_cast<char>(path[0] - 'a' + 'A') : path[0];
    return joined_below(std::string(extended_lead) + drive + ":\\", names_of(path.substr(3)));
  }
  if (has_double_lead(path)) {
    std::vector<std::string_view> names = names_of(path.substr(2));
    if (names.size() < 2 || names[0].empty() || names[1].empty()) return std::string(path);  // no share named
    const std::string root = std::string(unc_lead) + std::string(names[0]) + "\\" + std::string(names[1]);
    names.erase(names.begin(), names.begin() + 2);
    return joined_below(root, names);
  }
  return std::string(path);
}

std::string plain_form(std::string_view path) {
  if (!path.starts_with(extended_lead)) return std::string(path);
  const std::string_view rest = path.substr(extended_lead.size());
  if (rest.size() >= 4 && (rest[0] == 'U' || rest[0] == 'u') && (rest[1] == 'N' || rest[1] == 'n') &&
      (rest[2] == 'C' || rest[2] == 'c') && rest[3] == '\\')
    return "\\\\" + std::string(rest.substr(4));
  if (rest.size() >= 2 && is_letter(rest[0]) && rest[1] == ':') return std::string(rest);
  return std::string(path);  // a volume name: it has no plain form
}

bool is_absolute(std::string_view path) { return has_drive_root(path) || has_double_lead(path); }

}  // namespace windows_path

namespace {

std::string text_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path path_of_text(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

// A "../…" result names no place below the base.
fs::path below_only(fs::path relative) {
  if (!relative.empty() && *relative.begin() == "..") return {};
  return relative;
}

}  // namespace

#ifdef _WIN32

namespace {

// Whether the C runtime's calls under std::filesystem take extended-length paths. Windows'
// own msvcrt.dll refuses any path with a "?" in its stat, so there every path stays plain (and
// the 260-character limit with it); the UCRT takes them.
bool extended_paths_work() {
  static const bool works = [] {
    wchar_t windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    std::error_code ec;
    return fs::is_directory(fs::path(L"\\\\?\\" + std::wstring(windows, length)), ec);
  }();
  return works;
}

// An absolute path as the program holds it: resolved, and extended when the runtime takes it.
std::string system_text(std::string_view text) {
  const std::string extended = windows_path::extended_form(text);
  return extended_paths_work() ? extended : windows_path::plain_form(extended);
}

}  // namespace

std::string utf8_of(const fs::path& path) { return windows_path::plain_form(text_of(path)); }

std::string generic_utf8_of(const fs::path& path) {
  std::string text = utf8_of(path);
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

fs::path joined_path(const fs::path& folder, const std::string& name) { return folder / path_of_utf8(name); }

fs::path path_of_utf8(std::string_view utf8) {
  if (windows_path::is_absolute(utf8)) return path_of_text(system_text(utf8));
  // A relative text ("PHOTO/PIC/…") is joined onto absolute paths, whose extended form takes
  // only "\\" between its names.
  std::string text(utf8);
  for (char& c : text)
    if (c == '/') c = '\\';
  return path_of_text(text);
}

fs::path absolute_path(const fs::path& path) {
  std::string text = text_of(path);
  if (!windows_path::is_absolute(text)) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);  // the current folder, or the drive's for "C:x"
    if (ec) return path;
    text = text_of(absolute);
  }
  return path_of_text(system_text(text));
}

bool is_absolute_path(const fs::path& path) { return windows_path::is_absolute(text_of(path)); }

fs::path relative_to(const fs::path& path, const fs::path& base) {
  // std::filesystem of MinGW takes "\\?\C:" for a root-relative path with a drive name inside,
  // which it never relates: the plain forms are compared.
  return below_only(path_of_text(utf8_of(path)).lexically_relative(path_of_text(utf8_of(base))));
}

fs::path resolved_path(const fs::path& path, std::error_code& ec) {
  ec.clear();
  const fs::path absolute = absolute_path(path);
  // The deepest part that exists gives its final path (links and junctions resolved, the
  // names' case as stored); the names below it are added as written.
  std::vector<fs::path> below;
  fs::path existing = absolute;
  for (;;) {
    HANDLE handle = CreateFileW(existing.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      std::wstring final_path(32768, L'\0');
      const DWORD length = GetFinalPathNameByHandleW(handle, final_path.data(), static_cast<DWORD>(final_path.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
      CloseHandle(handle);
      if (length == 0 || length >= final_path.size()) return absolute;
      final_path.resize(length);
      fs::path out = path_of_utf8(utf8_of(fs::path(final_path)));
      for (auto it = below.rbegin(); it != below.rend(); ++it) out /= *it;
      return out;
    }
    const fs::path parent = existing.parent_path();
    if (!existing.has_filename() || parent == existing || !windows_path::is_absolute(utf8_of(parent)) ||
        utf8_of(parent).size() < 3)
      return absolute;
    below.push_back(existing.filename());
    existing = parent;
  }
}

#else

std::string utf8_of(const fs::path& path) { return text_of(path); }

std::string generic_utf8_of(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

fs::path path_of_utf8(std::string_view utf8) { return path_of_text(utf8); }

fs::path joined_path(const fs::path& folder, const std::string& name) {
  // One text parsed once: appending to a copy of the folder's path copies its parsed names too.
  if (folder.empty()) return fs::path(name);
  std::string text = folder.native();
  if (!text.ends_with('/')) text += '/';
  text += name;
  return fs::path(std::move(text));
}

fs::path absolute_path(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::path normal = absolute.lexically_normal();
  // "/a/b/" names the same folder as "/a/b", whose last component is its name.
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

bool is_absolute_path(const fs::path& path) { return path.is_absolute(); }

fs::path relative_to(const fs::path& path, const fs::path& base) { return below_only(path.lexically_relative(base)); }

fs::path resolved_path(const fs::path& path, std::error_code& ec) {
  return fs::weakly_canonical(fs::absolute(path, ec), ec);
}

#endif
