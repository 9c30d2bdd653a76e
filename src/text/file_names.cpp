/*
 * Replaces or rejects characters that would give a file name a meaning beyond one plain entry.
 */
#include "text/file_names.h"

std::string safe_file_name_part(std::string_view utf8) {
  std::string out(utf8);
  for (char& c : out) {
    // Unsigned, so UTF-8 bytes from 0x80 up do not count as below 0x20.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      c = '_';
  }
  return out;
}

bool is_plain_folder_name(std::string_view utf8, bool windows) {
  if (utf8.empty() || utf8 == "." || utf8 == "..") return false;
  if (windows && utf8.find(':') != std::string_view::npos) return false;
  // The explicit length keeps the NUL in the set.
  return utf8.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}
