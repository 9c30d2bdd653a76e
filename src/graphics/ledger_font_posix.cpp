// The ledger's font where fontconfig knows the fonts.
#include "graphics/font_file.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/path_text.h"

namespace {

struct FcPatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

}  // namespace

FontFile find_ledger_font(const std::string& preferred_path) {
  std::error_code ec;
  // The error_code overload reports a path that cannot be examined as false instead of throwing,
  // and the search goes on to fontconfig.
  if (std::filesystem::is_regular_file(path_of_utf8(preferred_path), ec)) return {preferred_path, 0};

  // fontconfig's setup is not thread-safe on first use.
  static std::mutex fc_mutex;
  // Held until the return; the patterns below are declared later, so they are destroyed before it
  // unlocks.
  std::lock_guard lock(fc_mutex);
  FcPatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>("MS Gothic:lang=ja:spacing=mono")));
  if (!pattern) throw std::runtime_error("フォントの指定を解釈できません");
  // FcFontMatch expects both substitutions to have been applied to the pattern.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  FontFile found;
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    // The string belongs to `match`, so it is copied into found.path before the pattern is
    // destroyed.
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch)
      found.path = reinterpret_cast<char*>(file);
    // Without an index in the match, the face stays 0.
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
  }
  if (found.path.empty()) throw std::runtime_error("フォントが見つかりません: " + preferred_path);
  return found;
}
