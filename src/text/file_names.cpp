/*
 * Checks and cleans UTF-8 file names byte by byte, without decoding them or asking the file
 * system.
 */
#include "text/file_names.h"

std::string safe_file_name_part(std::string_view utf8) {
  std::string out(utf8);
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    // Only ASCII is replaced; the bytes of multi-byte characters are 0x80 or above and pass
    // through.
    if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      c = '_';
  }
  return out;
}

bool is_plain_folder_name(std::string_view utf8, bool windows) {
  if (utf8.empty() || utf8 == "." || utf8 == "..") return false;
  if (windows && utf8.find(':') != std::string_view::npos) return false;
  // The explicit length 3 keeps the NUL in the search set.
  return utf8.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool name_fits_file_system(std::string_view utf8, bool windows) {
  constexpr std::size_t longest = 255;
  if (!windows) return utf8.size() <= longest;
  // UTF-16 units: one per character, two for one beyond U+FFFF (a 4-byte UTF-8 sequence).
  std::size_t units = 0;
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    // Continuation bytes add nothing: a 3-byte "あ" counts 1, a 4-byte emoji 2.
    if ((u & 0xC0) != 0x80) ++units;
    if (u >= 0xF0) ++units;
  }
  return units <= longest;
}
