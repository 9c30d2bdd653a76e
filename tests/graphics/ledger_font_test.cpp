// The ledger's font opened from its file through the program's own reading.
#include "graphics/ledger_font.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "platform/path_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(LedgerFont, OpensTheFaceFromAFolderNamedOutsideAnyCodePage) {
  const FontFile system_font = find_ledger_font();
  TempDir dir;
  const fs::path copy = dir.mkdir("髙橋現場😀") / path_of_utf8("ＭＳ ゴシック.ttc");
  fs::copy_file(path_of_utf8(system_font.path), copy);
  {
    const LedgerFont font({utf8_of(copy), system_font.index});
    ASSERT_NE(font.ft_face(), nullptr);
    EXPECT_NE(FT_Get_Char_Index(font.ft_face(), U'髙'), 0u) << "a Japanese face";
    EXPECT_EQ(font.ft_face()->face_index & 0xFFFF, system_font.index);
    EXPECT_NE(font.cairo_face(), nullptr);
    // Every read is through the open file, not the name (on Windows the name goes only once
    // the file is closed).
    fs::remove(copy);
    EXPECT_NE(FT_Get_Char_Index(font.ft_face(), U'現'), 0u);
  }
  EXPECT_THROW(LedgerFont({utf8_of(copy), 0}), std::runtime_error);
}

TEST(LedgerFont, FaceOfFamilyFindsTheFaceInItsFileAndNothingElsewhere) {
  const FontFile system_font = find_ledger_font();
  const LedgerFont font(system_font);
  const std::string family = font.ft_face()->family_name;
  EXPECT_EQ(face_of_family(system_font.path, family), system_font.index);
  EXPECT_EQ(face_of_family(system_font.path, family + " no such"), std::nullopt);
  TempDir dir;
  EXPECT_EQ(face_of_family(utf8_of(dir.path() / "missing.ttc"), family), std::nullopt);
  EXPECT_EQ(face_of_family(utf8_of(dir.write("not-a-font.ttc", "text")), family), std::nullopt);
}
