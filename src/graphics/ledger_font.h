#pragma once
// The ledger's font opened for drawing.
#include "graphics/cairo_support.h"
#include "graphics/font_file.h"

typedef struct FT_FaceRec_* FT_Face;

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
