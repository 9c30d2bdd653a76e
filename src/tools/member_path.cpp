/*
 * Cuts an archive member's name down to components that can be joined below a folder. The drive
 * prefix goes before the split, and the share prefix is recognised by the empty parts the split
 * leaves.
 */
#include "tools/member_path.h"

namespace {

bool is_separator(char c, bool windows) { return c == '/' || (windows && c == '\\'); }

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::vector<std::string> split(std::string_view name, bool windows) {
  // Starts with one empty part, so a leading separator stays visible: "/a" gives "" and "a".
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (is_separator(c, windows))
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

std::string windows_component(std::string component) {
  for (char& c : component) {
    if (c == ':' || c == '<' || c == '>' || c == '|' || c == '"' || c == '?' || c == '*') c = '_';
  }
  // With Windows rules this also empties "..", ".. " and "...", which the caller then drops.
  while (!component.empty() && (component.back() == '.' || component.back() == ' '))
    component.pop_back();
  return component;
}

}  // namespace

std::vector<std::string> member_path_components(std::string_view member_name, bool windows) {
  std::string_view name = member_name;
  // "C:" in front of anything.
  if (name.size() >= 2 && is_ascii_letter(name[0]) && name[1] == ':') name.remove_prefix(2);
  std::vector<std::string> parts = split(name, windows);
  // "//server/share/...": two empty components, then the server and the share.
  std::size_t first = 0;
  // "//server/share/a" splits into "", "", "server", "share", "a", so the path proper starts at
  // index 4.
  if (parts.size() >= 4 && parts[0].empty() && parts[1].empty() && !parts[2].empty()) first = 4;

  std::vector<std::string> components;
  for (std::size_t i = first; i < parts.size(); ++i) {
    std::string component = windows ? windows_component(parts[i]) : parts[i];
    // Tested after the Windows clean-up, which can empty a component. ".." is dropped, not
    // resolved: "a/../b" gives "a" and "b".
    if (component.empty() || component == "." || component == "..") continue;
    components.push_back(std::move(component));
  }
  return components;
}

bool is_folder_member(std::string_view member_name, bool windows) {
  // Needs the stored name, because member_path_components drops the empty part after a final
  // separator.
  return !member_name.empty() && is_separator(member_name.back(), windows);
}
