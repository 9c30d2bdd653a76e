// The ledger's font on Windows, which has no fontconfig: fixed-pitch Japanese gothic faces
// from Windows' own font folder, else the one shipped beside the program.
#include "graphics/font_file.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/path_text.h"
#include "platform/system_folders.h"

namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

FontFile find_ledger_font(const std::string& preferred_path) {
  if (is_file(path_of_utf8(preferred_path))) return {preferred_path, 0};
  const fs::path fonts = system_fonts_folder();
  if (!fonts.empty()) {
    // MS Gothic, where Windows lies on another drive.
    if (const fs::path gothic = fonts / "msgothic.ttc"; is_file(gothic)) return {utf8_of(gothic), 0};
    // BIZ UDGothic (Windows 10 1809 on): the file also holds the proportional BIZ UDPGothic.
    if (const fs::path biz = fonts / "BIZ-UDGothicR.ttc"; is_file(biz))
      if (const std::optional<int> index = face_of_family(utf8_of(biz), "BIZ UDGothic")) return {utf8_of(biz), *index};
  }
  // IPAGothic, MS Gothic's metric twin, in the program's folder.
  if (const fs::path ipa = program_folder() / "fonts" / "ipag.ttf"; !program_folder().empty() && is_file(ipa))
    return {utf8_of(ipa), 0};
  throw std::runtime_error("フォントが見つかりません: " + preferred_path);
}
