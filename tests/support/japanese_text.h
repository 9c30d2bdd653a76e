#pragma once
// Whether a failure text speaks Japanese: English may only stand inside parentheses, where a
// library's or the system's own message follows the reason.
#include <string>

// The first English word (two or more lower-case ASCII letters in a row) outside "（…）" and
// "(…)", or "" when there is none. Upper-case acronyms such as JPEG or ZIP pass.
std::string english_outside_parentheses(const std::string& text);
