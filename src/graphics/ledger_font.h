#pragma once
// The one font of the ledger and its signboards: the first face of `font_path` when that file
// exists, otherwise the fixed-pitch Japanese gothic that fontconfig offers in its place.
#include <string>

#include "graphics/cairo_support.h"

typedef struct FT_FaceRec_* FT_Face;

inline constexpr const char* font_path = "C://Windows//Fonts//msgothic.ttc";
inline constexpr const char* default_font = "MS-Gothic";

struct FontFile {
  std::string path;
  int index = 0;
};

// Throws std::runtime_error when neither the file nor a fallback can be found.
FontFile find_ledger_font(const std::string& preferred_path = font_path);

// A FreeType face with its cairo font face. Not thread-safe: one per thread.
class LedgerFont {
 public:
  // Throws std::runtime_error with the file's path when it cannot be loaded.
  explicit LedgerFont(const FontFile& file);

  cairo_font_face_t* cairo_face() const { return cairo_face_.get(); }
  FT_Face ft_face() const { return face_; }
  const FontFile& file() const { return file_; }

 private:
  FontFile file_;
  FT_Face face_ = nullptr;  // owned by the cairo face
  CairoFontFacePtr cairo_face_;
};
