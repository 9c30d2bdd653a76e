#pragma once
// A layout chosen by its name, as the project file, the command line and the window give it.
#include <optional>
#include <string>
#include <string_view>

#include "ledger/ledger_layout.h"

// The layout named by `text`, full-width letters, digits and spaces read as half-width ones
// ("Ａ４縦　３枚" is "A4縦 3枚"); null when no layout has that name.
const LedgerLayout* ledger_layout_named(std::string_view text);

// "「台帳の体裁」の値「{value}」は使えません。A4縦 3枚、A4縦 2枚、A4縦 6枚、A4横 2枚のどれかにして
// ください。"
std::string layout_refusal(std::string_view value);

// The layout a project file names, the default when it names none. Throws std::runtime_error
// with layout_refusal for any other value.
const LedgerLayout& chosen_layout(const std::optional<std::string>& stored);
