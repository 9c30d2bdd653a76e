/*
 * Copies between char and char8_t strings unit by unit, leaving the encoding to std::filesystem.
 */
#include "platform/path_text.h"

std::string utf8_of(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string generic_utf8_of(const std::filesystem::path& path) {
  std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path path_of_utf8(std::string_view utf8) {
  // From plain char, Windows would read the bytes in its code page, not as UTF-8.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
