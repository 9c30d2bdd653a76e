/*
 * Finds a ledger layout by the name a user or project file gives. Widths are evened out first and
 * the name must then match exactly; chosen_layout falls back to the default only for an absent
 * value, so an empty string is looked up like any other.
 */
#include "ledger/layout_choice.h"

#include <stdexcept>

#include "text/unicode.h"

namespace {

std::string with_half_width_spaces(std::string text) {
  const std::string_view ideographic_space = "\u3000";
  // The search resumes where the one-byte space now stands, which cannot match again, so the loop
  // ends.
  for (std::size_t at = text.find(ideographic_space); at != std::string::npos; at = text.find(ideographic_space, at))
    text.replace(at, ideographic_space.size(), " ");
  return text;
}

}  // namespace

// The pointer refers into the static list of layouts, so callers never free it.
const LedgerLayout* ledger_layout_named(std::string_view text) {
  const std::string name = with_half_width_spaces(with_half_width_alphanumerics(text));
  for (const LedgerLayout& layout : ledger_layouts())
    if (layout.name == name) return &layout;
  return nullptr;
}

std::string layout_refusal(std::string_view value) {
  std::string names;
  for (const LedgerLayout& layout : ledger_layouts()) names += (names.empty() ? "" : "、") + layout.name;
  return "「台帳の体裁」の値「" + std::string(value) + "」は使えません。" + names + "のどれかにしてください。";
}

const LedgerLayout& chosen_layout(const std::optional<std::string>& stored) {
  if (!stored) return default_ledger_layout();
  const LedgerLayout* layout = ledger_layout_named(*stored);
  if (!layout) throw std::runtime_error(layout_refusal(*stored));
  return *layout;
}
