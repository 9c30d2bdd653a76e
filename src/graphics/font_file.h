#pragma once
// The one font of the ledger and its signboards: the first face of `font_path` when that file
// exists, otherwise a fixed-pitch Japanese gothic in its place: the one fontconfig offers, or on
// Windows MS Gothic or BIZ UDGothic from Windows' font folder, else IPAGothic shipped in the
// program's folder as fonts\ipag.ttf.
#include <optional>
#include <string>

inline constexpr const char* font_path = "C://Windows//Fonts//msgothic.ttc";
inline constexpr const char* default_font = "MS-Gothic";

struct FontFile {
  std::string path;
  int index = 0;
};

// Throws std::runtime_error when neither the file nor a fallback can be found.
FontFile find_ledger_font(const std::string& preferred_path = font_path);

// The index of the face of `family` in the font file at `path` (a collection holds several);
// nothing when it has none or cannot be read.
std::optional<int> face_of_family(const std::string& path, const std::string& family);

