/*
 * Joins lines with the system's line end, and reads such a file back with LF so that tests can
 * compare it on any system.
 */
#include "support/file_lines.h"

#include "support/temp_dir.h"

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

std::string read_text_file(const std::filesystem::path& path) {
  const std::string text = read_file(path);
#ifdef _WIN32
  std::string lf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops the CR of a pair and lets the LF follow in the next round, so "a\r\nb" gives "a\nb".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) return text;  // a bare CR or LF
    lf += text[i];
  }
  return lf;
#else
  return text;
#endif
}
