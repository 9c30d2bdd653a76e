#include "ledger/sheet_names.h"

#include <algorithm>
#include <string_view>

#include "text/unicode.h"
#include "text/utf8.h"

namespace {

constexpr std::size_t max_units = 31;
constexpr std::u32string_view not_allowed = U"[]:*?/\\";

std::size_t utf16_units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

// At most `units` UTF-16 units of `name`, whole characters only.
std::u32string cut(std::u32string name, std::size_t units) {
  std::size_t used = 0, keep = 0;
  // With 30 units used, a character above 0xFFFF needs two, so the loop stops at 30 and never
  // splits a surrogate pair.
  for (; keep < name.size() && used + utf16_units(name[keep]) <= units; ++keep) used += utf16_units(name[keep]);
  name.resize(keep);
  return name;
}

std::string compared(const std::string& name) { return ascii_lower(name); }

}  // namespace

std::string sheet_base_name(const std::string& display_kousyu) {
  return display_kousyu.empty() ? "（工事名称フォルダ直下）" : display_kousyu;
}

std::string clean_sheet_name(const std::string& name) {
  std::u32string text = utf8_to_u32(name);
  for (char32_t& c : text)
    if (not_allowed.find(c) != std::u32string_view::npos || c < 0x20 || c == 0x7F) c = U'_';
  text = cut(std::move(text), max_units);
  // Done after the cut, which can leave an inner apostrophe at the end.
  if (!text.empty() && text.front() == U'\'') text.front() = U'_';
  if (!text.empty() && text.back() == U'\'') text.back() = U'_';
  if (text.empty()) text.push_back(U'_');
  return u32_to_utf8(text);
}

std::string SheetNames::next(const std::string& display_kousyu) {
  const std::string base = clean_sheet_name(sheet_base_name(display_kousyu));
  // Excel keeps "History" for itself.
  const auto taken = [this](const std::string& name) {
    const std::string key = compared(name);
    return key == "history" || std::find(taken_.begin(), taken_.end(), key) != taken_.end();
  };
  std::string name = base;
  for (int n = 2; taken(name); ++n) {
    std::string suffix = " (";
    suffix += std::to_string(n);
    suffix += ')';
    // Cuts base afresh each round so that suffixes don't pile up: " (2)" leaves 27 units, " (10)"
    // 26.
    name = u32_to_utf8(cut(utf8_to_u32(base), max_units - suffix.size()));
    name += suffix;
  }
  taken_.push_back(compared(name));
  return name;
}
