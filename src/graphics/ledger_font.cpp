#include "graphics/ledger_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "graphics/freetype_support.h"
#include "platform/path_text.h"

namespace {

struct FcPatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

}  // namespace

FontFile find_ledger_font(const std::string& preferred_path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path_of_utf8(preferred_path), ec)) return {preferred_path, 0};

  // fontconfig's setup is not thread-safe on first use.
  static std::mutex fc_mutex;
  std::lock_guard lock(fc_mutex);
  FcPatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>("MS Gothic:lang=ja:spacing=mono")));
  if (!pattern) throw std::runtime_error("フォントの指定を解釈できません");
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  FontFile found;
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch)
      found.path = reinterpret_cast<char*>(file);
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
  }
  if (found.path.empty()) throw std::runtime_error("フォントが見つかりません: " + preferred_path);
  return found;
}

namespace {

// cairo may use the face until its last scaled font is gone, so cairo frees the FreeType
// objects: they are attached to the cairo face and released with it. The face goes before
// its library.
struct FreeTypeObjects {
  FtLibraryPtr library;
  FtFacePtr face;
};
const cairo_user_data_key_t free_type_key{};

void release_free_type(void* data) { std::unique_ptr<FreeTypeObjects> owned(static_cast<FreeTypeObjects*>(data)); }

}  // namespace

LedgerFont::LedgerFont(const FontFile& file) : file_(file) {
  auto objects = std::make_unique<FreeTypeObjects>();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeTypeを開始できません");
  objects->library.reset(library);
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0)
    throw std::runtime_error("フォントファイルを読み込めません: " + file.path);
  objects->face.reset(face);
  cairo_face_.reset(cairo_ft_font_face_create_for_ft_face(face, 0));
  if (cairo_font_face_set_user_data(cairo_face_.get(), &free_type_key, objects.get(), release_free_type) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_face_.reset();  // before the FreeType objects it draws with
    throw std::runtime_error("cairoにフォントを渡せません");
  }
  objects.release();  // the cairo face owns them now
  face_ = face;
}
