#include "tree/photo_tree.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/unicode.h"

// Every delimiter these rules look for ("_", "[", "]", "{", "}", "\") is ASCII, and UTF-8
// never uses ASCII bytes inside a multi-byte character, so the rules can work on the UTF-8
// bytes directly; names that are not valid UTF-8 pass through unchanged.

namespace {

// The texts between a "[" and the first "]" after it, left to right, never overlapping. A line
// break before that "]" means this "[" opens nothing, though a later one may.
std::vector<std::string_view> bracket_texts(std::string_view text) {
  std::vector<std::string_view> found;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '[') {
      ++i;
      continue;
    }
    const size_t end = text.find_first_of("]\n", i + 1);
    if (end == std::string_view::npos) break;  // no "]" (and no later "[" can find one either)
    if (text[end] == '\n') {
      ++i;  // a later "[" may still match
      continue;
    }
    found.push_back(text.substr(i + 1, end - i - 1));
    i = end + 1;
  }
  return found;
}

bool is_brace(char c) { return c == '{' || c == '}'; }

// Brace tokens: a whole run of "{" and "}" (touching no further brace on either side) that is
// exactly "{{", "{{}", "{}}" or "}}". Longer or other runs contain no token at all.
std::vector<std::string_view> brace_tokens(std::string_view text) {
  static constexpr std::array<std::string_view, 4> tokens = {"{{", "{{}", "{}}", "}}"};
  std::vector<std::string_view> found;
  size_t i = 0;
  while (i < text.size()) {
    if (!is_brace(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && is_brace(text[end])) ++end;
    const std::string_view run = text.substr(i, end - i);
    if (std::find(tokens.begin(), tokens.end(), run) != tokens.end()) found.push_back(run);
    i = end;
  }
  return found;
}

Corner corner_of(std::string_view text) {
  // ASCII lower-casing is enough: no other character lower-cases to the letters of a code.
  const std::string code = ascii_lower(text);
  if (code == "lt" || code == "tl") return Corner::top_left;
  if (code == "lb" || code == "bl") return Corner::bottom_left;
  if (code == "rt" || code == "tr") return Corner::top_right;
  if (code == "rb" || code == "br") return Corner::bottom_right;
  return Corner::none;
}

Align align_of(std::string_view token) {
  if (token == "{{" || token == "{{}") return Align::left;
  if (token == "}}" || token == "{}}") return Align::right;
  return Align::centre;
}

}  // namespace

namespace {

// Whether the name ends with `ending` (lower case) in any letter case. ASCII lower-casing is
// enough: no other character lower-cases into these endings.
bool ends_with_any_case(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char c, char e) { return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == e; });
}

}  // namespace

bool is_photo_file(std::string_view file_name) {
  for (std::string_view ending : {".jpg", ".jpeg", ".heic"})
    if (ends_with_any_case(file_name, ending)) return true;
  return false;
}

bool is_other_picture_file(std::string_view file_name) {
  for (std::string_view ending : {".tif", ".tiff", ".png", ".svg", ".bmp", ".gif", ".heif", ".webp"})
    if (ends_with_any_case(file_name, ending)) return true;
  return false;
}

bool is_excluded_folder(std::string_view folder_name) { return folder_name.starts_with('_'); }

std::string display_name(std::string_view name) {
  const size_t cut = name.find('_');
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

std::string control_part(std::string_view name) {
  return std::string(name.substr(0, name.find('_')));
}

std::string group_key(const Components& components) {
  if (components.empty()) return "";
  // "\" is a separator on every platform, so a key is the same wherever the tree was made.
  const std::string& first = components.front();
  const size_t cut = first.find('\\');
  if (cut == std::string::npos) return components.size() > 1 ? first : "";
  return first.substr(0, cut);
}

std::string display_kousyu_of(std::string_view group_key) { return display_name(group_key); }

PhotoGroup photo_group(const Components& components) {
  std::string key = group_key(components);
  std::string display = display_kousyu_of(key);
  return {std::move(key), std::move(display)};
}

std::string work_content_memo(const Components& components) {
  std::string text;
  for (size_t i = 1; i + 1 < components.size(); ++i) {
    const std::string line = display_name(components[i]);
    if (line.empty()) continue;
    if (i > 1) text += ';';
    text += line;
  }
  return text;
}

std::string work_content_signboard(const Components& components) {
  std::string text;
  for (size_t i = 1; i + 1 < components.size(); ++i) text += ';' + display_name(components[i]);
  return text;
}

ControlCodes control_codes(const Components& components) {
  std::string corner_text;
  std::string token;
  for (const std::string& part : components) {
    const std::string control = control_part(part);
    const auto brackets = bracket_texts(control);
    // An empty last bracket ("[]", the renaming tool's form) keeps the earlier corner.
    if (!brackets.empty() && !brackets.back().empty()) corner_text = brackets.back();
    const auto braces = brace_tokens(control);
    if (!braces.empty()) token = braces.back();
  }
  return ControlCodes{corner_of(corner_text), align_of(token)};
}
