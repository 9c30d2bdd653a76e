#include "tree/photo_tree.h"

#include <gtest/gtest.h>

#include <ostream>


// Readable failure messages for the code enums (found by argument-dependent lookup).
static void PrintTo(Corner c, std::ostream* out) { *out << "corner " << static_cast<int>(c); }
static void PrintTo(Align a, std::ostream* out) { *out << "align " << static_cast<int>(a); }

namespace {

// A relative path's components as the walk gives them here: "/" separates, "\" does not.
Components split(std::string_view relative) {
  Components parts;
  size_t start = 0;
  for (size_t cut; (cut = relative.find('/', start)) != std::string_view::npos; start = cut + 1)
    parts.emplace_back(relative.substr(start, cut - start));
  parts.emplace_back(relative.substr(start));
  return parts;
}

}  // namespace

TEST(PhotoFile, OnlyTheEndingDecidesInAnyLetterCase) {
  for (const char* name : {"IMG.JPG", "a.Jpeg", "b.HEIC", "x.jpg", "_x.jpg", ".jpg", "写真.JpG"})
    EXPECT_TRUE(is_photo_file(name)) << name;
  for (const char* name : {"c.png", "d.jpg.bak", "jpg", "e.jp", "f.heif", "g_jpg", ""})
    EXPECT_FALSE(is_photo_file(name)) << name;
}

TEST(FolderExclusion, OnlyALeadingUnderscore) {
  EXPECT_TRUE(is_excluded_folder("_保管"));
  EXPECT_TRUE(is_excluded_folder("_"));
  EXPECT_FALSE(is_excluded_folder("保管_"));
  EXPECT_FALSE(is_excluded_folder("01_基礎"));
  EXPECT_FALSE(is_excluded_folder(""));
}

TEST(NameParts, OnlyTheFirstUnderscoreSplits) {
  struct Case {
    const char* name;
    const char* display;
    const char* control;
  } cases[] = {
      {"01_基礎_追加", "基礎_追加", "01"}, {"01_", "", "01"},
      {"基礎", "基礎", "基礎"},           {"_x", "x", ""},
      {"IMG.jpg", "IMG.jpg", "IMG.jpg"},  {"20240501093000[]{}_IMG_0001.jpg", "IMG_0001.jpg", "20240501093000[]{}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(display_name(c.name), c.display) << c.name;
    EXPECT_EQ(control_part(c.name), c.control) << c.name;
  }
}

// Every rule that reads a photo's relative components, on one table of relative paths.
TEST(PhotoTreeRules, RelativePathTable) {
  struct Case {
    const char* relative;
    const char* group;
    const char* display_kousyu;
    const char* memo;
    const char* signboard;
    Corner corner;
    Align align;
  } cases[] = {
      // The worked example.
      {"02_躯体/1F/[lt]A_柱/01_/{{}_配筋/20240501093000[]{}_IMG_0001.jpg", "02_躯体", "躯体", "1F;柱;配筋",
       ";1F;柱;;配筋", Corner::top_left, Align::left},
      {"A/01_/f.jpg", "A", "A", "", ";", Corner::none, Align::centre},
      {"A/01_/B_x/f.jpg", "A", "A", ";x", ";;x", Corner::none, Align::centre},
      {"[rb]x.jpg", "", "", "", "", Corner::bottom_right, Align::centre},
      {"A/x.jpg", "A", "A", "", "", Corner::none, Align::centre},
      // Display work type is not trimmed.
      {"01_/x.jpg", "01_", "", "", "", Corner::none, Align::centre},
      {"基礎/x.jpg", "基礎", "基礎", "", "", Corner::none, Align::centre},
      {"01_ 基礎/x.jpg", "01_ 基礎", " 基礎", "", "", Corner::none, Align::centre},
      // Corner: last non-empty bracket text wins; an empty last bracket keeps the earlier one.
      {"[lt]基礎/IMG[].jpg", "[lt]基礎", "[lt]基礎", "", "", Corner::top_left, Align::centre},
      {"[lt]基礎/[x]IMG.jpg", "[lt]基礎", "[lt]基礎", "", "", Corner::none, Align::centre},
      {"[rb]A/[lt][]x.jpg", "[rb]A", "[rb]A", "", "", Corner::bottom_right, Align::centre},
      {"[rb]A/[tl]B/x.jpg", "[rb]A", "[rb]A", "[tl]B", ";[tl]B", Corner::top_left, Align::centre},
      {"[x][lt].jpg", "", "", "", "", Corner::top_left, Align::centre},  // shortest match, twice
      {"[[lt]x.jpg", "", "", "", "", Corner::none, Align::centre},      // content "[lt"
      {"[rb]A/[[lt]x.jpg", "[rb]A", "[rb]A", "", "", Corner::none, Align::centre},
      {"[lt.jpg", "", "", "", "", Corner::none, Align::centre},
      {"[\n[lt].jpg", "", "", "", "", Corner::top_left, Align::centre},  // "." stops at a line break
      {"[l\nt]x.jpg", "", "", "", "", Corner::none, Align::centre},
      {"[LT]/a.jpg", "[LT]", "[LT]", "", "", Corner::top_left, Align::centre},
      {"[Tl]a.jpg", "", "", "", "", Corner::top_left, Align::centre},
      {"[ lt ]a.jpg", "", "", "", "", Corner::none, Align::centre},
      {"[lb]a.jpg", "", "", "", "", Corner::bottom_left, Align::centre},
      {"[BL]a.jpg", "", "", "", "", Corner::bottom_left, Align::centre},
      {"[rt]a.jpg", "", "", "", "", Corner::top_right, Align::centre},
      {"[tr]a.jpg", "", "", "", "", Corner::top_right, Align::centre},
      {"[br]a.jpg", "", "", "", "", Corner::bottom_right, Align::centre},
      // Alignment: whole brace runs only, last token wins.
      {"a{{b}}.jpg", "", "", "", "", Corner::none, Align::right},
      {"{{{x.jpg", "", "", "", "", Corner::none, Align::centre},
      {"{{}}x.jpg", "", "", "", "", Corner::none, Align::centre},
      {"{}x.jpg", "", "", "", "", Corner::none, Align::centre},
      {"{}}x.jpg", "", "", "", "", Corner::none, Align::right},
      {"x{{.jpg", "", "", "", "", Corner::none, Align::left},
      {"{{A/{{{x.jpg", "{{A", "{{A", "", "", Corner::none, Align::left},
      {"{{A/}}x.jpg", "{{A", "{{A", "", "", Corner::none, Align::right},
      {"}}A/B/{{}C/{}x.jpg", "}}A", "}}A", "B;{{}C", ";B;{{}C", Corner::none, Align::left},
      // Codes behind the first "_" are display text, not codes.
      {"01_[lt]基礎/x.jpg", "01_[lt]基礎", "[lt]基礎", "", "", Corner::none, Align::centre},
      {"01_{{/B_[rb]}}/x.jpg", "01_{{", "{{", "[rb]}}", ";[rb]}}", Corner::none, Align::centre},
      // The renaming tool's form changes neither code; codes of the old name are now display text.
      {"[rb]A/{}}B/20240501093000[]{}_IMG[lt]{{.jpg", "[rb]A", "[rb]A", "{}}B", ";{}}B", Corner::bottom_right,
       Align::right},
      {"20240501093000[]{}_[lt]IMG.jpg", "", "", "", "", Corner::none, Align::centre},
  };
  for (const auto& c : cases) {
    const Components photo = split(c.relative);
    SCOPED_TRACE(c.relative);
    EXPECT_EQ(group_key(photo), c.group);
    EXPECT_EQ(display_kousyu_of(group_key(photo)), c.display_kousyu);
    const PhotoGroup group = photo_group(photo);
    EXPECT_EQ(group.key, c.group);
    EXPECT_EQ(group.display_kousyu, c.display_kousyu);
    EXPECT_EQ(work_content_memo(photo), c.memo);
    EXPECT_EQ(work_content_signboard(photo), c.signboard);
    const ControlCodes codes = control_codes(photo);
    EXPECT_EQ(codes.corner, c.corner);
    EXPECT_EQ(codes.align, c.align);
  }
}

#ifndef _WIN32
// "\" is a separator for the group key on every platform, while the work content and the codes
// split at the platform's own separator only ("\" is an ordinary character here).
TEST(PhotoTreeRules, BackslashSplitsOnlyTheGroupKeyOnPosix) {
  EXPECT_EQ(group_key(split("a\\b/c/x.jpg")), "a");
  EXPECT_EQ(group_key(split("a\\x.jpg")), "a");
  EXPECT_EQ(work_content_memo(split("a\\b/c/x.jpg")), "c");
  EXPECT_EQ(control_codes(split("A_x\\[lt]/y.jpg")).corner, Corner::none);
  EXPECT_EQ(control_codes(split("A/x\\[lt].jpg")).corner, Corner::top_left);
}
#endif
