/*
 * Puts the line end before every line but the first, so an empty list gives empty text.
 */
#include "support/file_lines.h"

std::string file_lines(const std::vector<std::string>& lines) {
#ifdef _WIN32
  const std::string eol = "\r\n";
#else
  const std::string eol = "\n";
#endif
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? eol : "") + lines[i];
  return text;
}
