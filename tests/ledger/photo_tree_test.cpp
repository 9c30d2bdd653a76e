/*
 * Checks how file and folder names are read as data: which files count as photos, which folders
 * are excluded, and what a photo's path below the project folder yields. Each name is split at its
 * first underscore into a control part and a display part. Display parts of the folders become the
 * work type and work content texts, while control parts, the file name's included, are searched
 * for corner and alignment codes. The path tests create no files, so the results come from the
 * path text alone.
 */
#include "ledger/photo_tree.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

// Readable failure messages for the code enums (found by argument-dependent lookup).
static void PrintTo(Corner c, std::ostream* out) { *out << "corner " << static_cast<int>(c); }
// Argument-dependent lookup ignores the implicit using-directive of an unnamed namespace, so
// moving these two functions into the one below would hide them from gtest.
static void PrintTo(Align a, std::ostream* out) { *out << "align " << static_cast<int>(a); }

namespace {
// Followed by a parenthesis, u8 is an ordinary name being called and not the prefix of a string
// literal.
const fs::path project = u8("/site/工事A");
}  // namespace

// The dot is part of the ending, so "jpg" and "g_jpg" fail while a bare ".jpg" passes. A leading
// underscore does not exclude a file as it does a folder.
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

// Without an underscore both functions return the whole name. An underscore at the end leaves the
// display part empty, and one at the start leaves the control part empty.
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

// Every rule that reads a photo's relative path, on one table of paths under `project`.
TEST(PhotoTreeRules, RelativePathTable) {
  // The group is the first folder below the project, and empty for a photo lying directly in it.
  // In these rows the signboard text puts ";" before the display part of every deeper folder, even
  // an empty one. The memo reads like that text without its first ";" and with ";;" reduced to
  // ";": ";1F;柱;;配筋" becomes "1F;柱;配筋", and ";;x" becomes ";x".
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
    const fs::path photo = project / u8(c.relative);
    SCOPED_TRACE(c.relative);
    EXPECT_EQ(group_key(photo, project), c.group);
    EXPECT_EQ(display_kousyu_of(group_key(photo, project)), c.display_kousyu);
    EXPECT_EQ(work_content_memo(photo, project), c.memo);
    EXPECT_EQ(work_content_signboard(photo, project), c.signboard);
    // Codes are taken from the outermost folder down to the file name, and later ones replace
    // earlier ones. Unknown bracket text counts as a code too: "[x]" after "[lt]" sets the corner
    // back to none, while "[]" leaves it alone. For alignment, "{{" gives left and "}}" gives
    // right, but "{{}}" gives centre, and single braces or a run of three change nothing.
    const ControlCodes codes = control_codes(photo, project);
    EXPECT_EQ(codes.corner, c.corner);
    EXPECT_EQ(codes.align, c.align);
  }
}

TEST(PhotoTreeRules, CodesInTheProjectFoldersOwnNameHaveNoEffect) {
  // This name has no underscore, so if it were read like a folder below the project it would give
  // top left and left.
  const fs::path coded = u8("/site/[lt]{{工事");
  const fs::path photo = coded / u8("A/B/x.jpg");
  const ControlCodes codes = control_codes(photo, coded);
  EXPECT_EQ(codes.corner, Corner::none);
  EXPECT_EQ(codes.align, Align::centre);
  EXPECT_EQ(group_key(photo, coded), "A");
  EXPECT_EQ(work_content_memo(photo, coded), "B");
}

TEST(PhotoTreeRules, ProjectFolderSpelledWithTrailingSeparatorOrDots) {
  const fs::path photo = project / u8("02_躯体/[rb]1F/x.jpg");
  // All three spell the same folder, so comparing the raw path text as a prefix would not be
  // enough. The folder "x" is never created, so the ".." has to be resolved without it.
  for (const fs::path& spelled : {u8("/site/工事A/"), u8("/site/./工事A"), u8("/site/x/../工事A")}) {
    SCOPED_TRACE(spelled.string());
    EXPECT_EQ(group_key(photo, spelled), "02_躯体");
    EXPECT_EQ(work_content_signboard(photo, spelled), ";[rb]1F");
    EXPECT_EQ(control_codes(photo, spelled).corner, Corner::bottom_right);
  }
}

#ifndef _WIN32
// "\" is a separator for the group key on every platform, while the work content and the codes
// split at the platform's own separator only ("\" is an ordinary character here).
TEST(PhotoTreeRules, BackslashSplitsOnlyTheGroupKeyOnPosix) {
  // The platform sees "a\b" as one folder, so it is the whole first level and only "c" is left for
  // the memo, although the group key stops at "a".
  EXPECT_EQ(group_key(project / u8("a\\b/c/x.jpg"), project), "a");
  EXPECT_EQ(group_key(project / u8("a\\x.jpg"), project), "a");
  EXPECT_EQ(work_content_memo(project / u8("a\\b/c/x.jpg"), project), "c");
  // Taken as one name, "A_x\[lt]" has the control part "A", so the bracket is display text.
  // Splitting at "\" would make "[lt]" a name of its own and set the corner. In the next line no
  // underscore comes before the bracket, so it counts.
  EXPECT_EQ(control_codes(project / u8("A_x\\[lt]/y.jpg"), project).corner, Corner::none);
  EXPECT_EQ(control_codes(project / u8("A/x\\[lt].jpg"), project).corner, Corner::top_left);
}
#endif
