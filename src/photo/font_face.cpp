/*
 * Chooses the font file for the ledger and opens it as a FreeType face wrapped in a cairo face.
 * The preferred path wins if it is a regular file; otherwise fontconfig picks a match. The opened
 * objects are handed to cairo, which releases them when its face ends.
 */
#include "photo/font_face.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <mutex>
#include <stdexcept>

FontFile find_ledger_font(const std::string& preferred_path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::filesystem::u8path(preferred_path), ec))
    return {preferred_path, 0};

  // fontconfig's setup is not thread-safe on first use.
  static std::mutex fc_mutex;
  std::lock_guard lock(fc_mutex);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("MS Gothic:lang=ja:spacing=mono"));
  if (!pattern) throw std::runtime_error("fontconfig cannot parse the font pattern");
  // Matching expects the configuration's substitutions and the defaults to be filled in first.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Returns the closest font, which need not be the one named in the pattern.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FontFile found;
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    // The string belongs to the match, so it is copied before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.path = reinterpret_cast<char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
    FcPatternDestroy(match);
  }
  if (found.path.empty())
    throw std::runtime_error("フォントが見つかりません: " + preferred_path);
  return found;
}

namespace {

// cairo may use the face until its last scaled font is gone, so cairo frees the FreeType
// objects: they are attached to the cairo face and released with it.
struct FreeTypeObjects {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};
// cairo identifies the attached data by this key's address; its content is irrelevant.
const cairo_user_data_key_t free_type_key{};

void release_free_type(void* data) {
  auto* objects = static_cast<FreeTypeObjects*>(data);
  // The face goes first, because ending the library also destroys the faces it still holds.
  FT_Done_Face(objects->face);
  FT_Done_FreeType(objects->library);
  delete objects;
}

}  // namespace

LedgerFont::LedgerFont(const FontFile& file) : file_(file) {
  // No destructor runs for a constructor that throws, so each failure below releases by hand what
  // exists by then.
  auto* objects = new FreeTypeObjects;
  if (FT_Init_FreeType(&objects->library) != 0) {
    delete objects;
    throw std::runtime_error("FreeType cannot start");
  }
  if (FT_New_Face(objects->library, file.path.c_str(), file.index, &objects->face) != 0) {
    FT_Done_FreeType(objects->library);
    delete objects;
    throw std::runtime_error("フォントファイルを読み込めません: " + file.path);
  }
  face_ = objects->face;
  cairo_face_ = cairo_ft_font_face_create_for_ft_face(face_, 0);
  // From success on, cairo owns the objects; on failure they are still ours, and the cairo face is
  // dropped before the FreeType face it uses.
  if (cairo_font_face_set_user_data(cairo_face_, &free_type_key, objects, release_free_type) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairo_face_);
    release_free_type(objects);
    throw std::runtime_error("cairo cannot hold the font face");
  }
}

LedgerFont::~LedgerFont() { cairo_font_face_destroy(cairo_face_); }
