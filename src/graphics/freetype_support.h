#pragma once
// FreeType in one place: owners that release its objects.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <type_traits>

struct FreeTypeDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FtLibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeDeleter>;
using FtFacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FreeTypeDeleter>;
