/*
 * Scans the bytes once, tracking one parenthesis depth for ASCII and full-width forms, and
 * collects lower-case runs at depth zero. Any other byte ends a run, so "a1bc" yields "bc".
 */
#include "support/japanese_text.h"

std::string english_outside_parentheses(const std::string& text) {
  const std::string open = "（", close = "）";
  int depth = 0;
  std::string word;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, open.size(), open) == 0 || text[i] == '(') {
      ++depth;
      i += text[i] == '(' ? 1 : open.size();
    } else if (text.compare(i, close.size(), close) == 0 || text[i] == ')') {
      if (depth > 0) --depth;
      i += text[i] == ')' ? 1 : close.size();
    } else {
      const char c = text[i++];
      if (depth == 0 && c >= 'a' && c <= 'z') {
        word += c;
        continue;
      }
    }
    if (word.size() >= 2) return word;
    word.clear();
  }
  return word.size() >= 2 ? word : "";
}
