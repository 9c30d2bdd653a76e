// Paths as text: Windows' extended-length form, and the helpers every system uses in its place
// of std::filesystem's lexical calls.
#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/folder_entries.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Pins down how paths become text, are normalised, joined and listed. The Windows rules take and
// give strings, so their tables run on every system, while the listing tests build real folders in
// a temporary directory. Table rows pair an input with its exact result, and a failing row is told
// by its input. Japanese names and an emoji run through the data to catch a lossy conversion, and
// 60-character names let a path grow long while its single names stay within limits.
std::string long_name(char c) { return std::string(60, c); }

}  // namespace

TEST(WindowsPath, ExtendedFormOfAbsolutePathsOnlyResolvedAndWithBackslashes) {
  const std::string deep = "C:\\" + long_name('a') + "\\" + long_name('b') + "\\" + long_name('c') + "\\" +
                           long_name('d') + "\\" + long_name('e') + "\\写真.jpg";
  // 3 bytes of drive, 300 of names, 5 separators and 10 bytes of file name make 318, well past the
  // 260 characters of an ordinary Windows path.
  ASSERT_GT(deep.size(), 300u);
  struct Case {
    std::string in, out;
  } cases[] = {
      {"C:\\Users\\髙橋\\現場😀", "\\\\?\\C:\\Users\\髙橋\\現場😀"},
      {"c:/Users/a/b.jpg", "\\\\?\\C:\\Users\\a\\b.jpg"},               // forward slashes, drive case
      {"C:\\a\\.\\b\\..\\c\\", "\\\\?\\C:\\a\\c"},                      // "." and ".." resolved, no end separator
      {"C:\\a\\\\b//c", "\\\\?\\C:\\a\\b\\c"},                          // repeated separators merged
      {"C:\\..\\..\\a", "\\\\?\\C:\\a"},                                // ".." stops at the drive's root
      {"C:\\", "\\\\?\\C:\\"},
      {"C:/", "\\\\?\\C:\\"},
      {"\\\\server\\share\\工事\\a.jpg", "\\\\?\\UNC\\server\\share\\工事\\a.jpg"},
      {"//server/share/x/../y", "\\\\?\\UNC\\server\\share\\y"},
      {"\\\\server\\share\\..\\..\\x", "\\\\?\\UNC\\server\\share\\x"},  // the share is the root
      {"\\\\server", "\\\\server"},                                     // no share: left as it is
      {"\\\\?\\C:\\a\\b", "\\\\?\\C:\\a\\b"},                            // already extended
      {"\\\\?\\UNC\\server\\share", "\\\\?\\UNC\\server\\share"},
      {"\\\\.\\COM1", "\\\\.\\COM1"},                                   // a device
      {"写真\\a.jpg", "写真\\a.jpg"},                                    // relative ones are joined later
      {"a/../b", "a/../b"},
      {"C:a.jpg", "C:a.jpg"},                                           // relative to the drive's current folder
      {"\\a\\b", "\\a\\b"},                                             // relative to the current drive
      {"", ""},
      {deep, "\\\\?\\" + deep},
  };
  for (const Case& c : cases) EXPECT_EQ(windows_path::extended_form(c.in), c.out) << c.in;
}

// The UNC marker is matched in either case and gives way to two backslashes. A volume name keeps
// its prefix, since without it the text would read as a relative path.
TEST(WindowsPath, PlainFormUndoesTheExtendedOneForMessages) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\\\\?\\C:\\Users\\髙橋", "C:\\Users\\髙橋"},
      {"\\\\?\\C:\\", "C:\\"},
      {"\\\\?\\UNC\\server\\share\\a", "\\\\server\\share\\a"},
      {"\\\\?\\unc\\server\\share", "\\\\server\\share"},
      {"\\\\?\\Volume{0123}\\a", "\\\\?\\Volume{0123}\\a"},  // no plain form
      {"C:\\a", "C:\\a"},
      {"a\\b", "a\\b"},
      {"\\\\server\\share", "\\\\server\\share"},
  };
  for (const Case& c : cases) EXPECT_EQ(windows_path::plain_form(c.in), c.out) << c.in;
  // Starts from the plain column: an input already extended would come back plain, not as itself.
  // A path such as a\b passes through both calls unchanged.
  for (const Case& c : cases)
    EXPECT_EQ(windows_path::plain_form(windows_path::extended_form(c.out)), c.out) << "round trip of " << c.out;
}

TEST(WindowsPath, AbsoluteMeansADriveWithItsRootOrAShare) {
  for (const char* absolute : {"C:\\a", "c:/", "\\\\server\\share", "//server/share", "\\\\?\\C:\\a", "\\\\.\\COM1"})
    EXPECT_TRUE(windows_path::is_absolute(absolute)) << absolute;
  // "C:" and "C:a" depend on the drive's current folder, "\a" and "/a" on the current drive, and
  // two bare backslashes name no server.
  for (const char* relative : {"a\\b", "C:", "C:a", "\\a", "/a", "\\\\", ""})
    EXPECT_FALSE(windows_path::is_absolute(relative)) << relative;
}

TEST(PathText, AbsolutePathIsNormalAndWithoutEndSeparator) {
  const fs::path current = path_of_utf8(utf8_of(fs::current_path()));
  // Taken from the running system because "/a" alone has no drive on Windows and would not be
  // absolute there.
  const std::string root = utf8_of(fs::current_path().root_path());  // "/", or a drive's "Z:\\"
  struct Case {
    fs::path in, out;
  } cases[] = {
      {path_of_utf8(root + "a/b/"), path_of_utf8(root + "a/b")},
      {path_of_utf8(root + "a/./b/../c"), path_of_utf8(root + "a/c")},
      {path_of_utf8(root), path_of_utf8(root)},
      {"x/../y", current / "y"},
      {"", ""},  // no path at all stays none
  };
  for (const Case& c : cases) EXPECT_EQ(absolute_path(c.in), c.out) << c.in;
}

// An empty result means "not below", where lexically_relative would climb out: /q/a.jpg against /p
// would give ../q/a.jpg. The base itself gives ".", so the two answers stay distinct.
TEST(PathText, RelativeToGivesOnlyPathsBelowTheBase) {
  struct Case {
    fs::path path, base, out;
  } cases[] = {
      {"/p/工種/a.jpg", "/p", "工種/a.jpg"},
      {"/p/a.jpg", "/p/", "a.jpg"},
      {"/p", "/p", "."},
      {"/q/a.jpg", "/p", ""},  // beside the base, not below it
      {"/a.jpg", "/p", ""},
      {"p/a.jpg", "/p", ""},   // relative against absolute
  };
  for (const Case& c : cases) EXPECT_EQ(relative_to(c.path, c.base), c.out) << c.path << " in " << c.base;
}

TEST(FolderEntries, ListsEveryNameOnceAndTellsWhyAFolderCannotBeListed) {
  TempDir dir;
  dir.write("髙橋現場😀/a.jpg");
  dir.mkdir("髙橋現場😀/" + long_name('x'));
  dir.write("髙橋現場😀/.hidden");
  std::error_code ec;
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : folder_entries(dir.path() / u8("髙橋現場😀"), ec)) {
    EXPECT_EQ(entry.path().parent_path(), dir.path() / u8("髙橋現場😀"));
    names.push_back(utf8_of(entry.path().filename()) + (entry.is_directory() ? "/" : ""));
  }
  EXPECT_FALSE(ec);
  // A directory is read in no promised order, so the names are sorted before the comparison; a
  // name listed twice would still show.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a.jpg", long_name('x') + "/"}));

  // The list is empty for a missing folder as for an empty one, so only the error code tells them
  // apart.
  EXPECT_TRUE(folder_entries(dir.path() / "missing", ec).empty());
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST(FolderEntries, ItemsAreTheSameNamesWithFoldersToldFromLinksToThem) {
  TempDir dir;
  dir.write("現場/a.jpg");
  dir.mkdir("現場/" + long_name('x'));
  std::error_code ec;
#ifndef _WIN32
  // Asking a directory_entry whether this is a directory would follow the link and say yes; the
  // item must say no.
  fs::create_directory_symlink(dir.path() / u8("現場") / long_name('x'), dir.path() / u8("現場") / "link.jpg");
#endif
  std::vector<std::string> names;
  for (const FolderItem& item : folder_items(dir.path() / u8("現場"), ec)) names.push_back(item.name + (item.is_folder ? "/" : ""));
  EXPECT_FALSE(ec);
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"a.jpg", long_name('x') + "/"};
#ifndef _WIN32
  // Position 1 keeps the expected names sorted: "a.jpg", "link.jpg", then the x's.
  expected.insert(expected.begin() + 1, "link.jpg");
#endif
  EXPECT_EQ(names, expected);

  EXPECT_TRUE(folder_items(dir.path() / "missing", ec).empty());
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST(PathText, JoinedPathIsTheFolderJoinedWithTheName) {
  TempDir dir;
  const fs::path folder = dir.path() / u8("髙橋現場😀");
  // The three bases are a folder without an end separator, the same with one, and no folder at
  // all, where the name must stand alone.
  for (const fs::path& base : {folder, fs::path(folder.native() + fs::path::preferred_separator), fs::path()})
    for (const std::string& name : std::vector<std::string>{"a.jpg", "工種", long_name('y') + ".JPG"}) {
      const fs::path joined = joined_path(base, name);
      EXPECT_EQ(joined, base / path_of_utf8(name)) << utf8_of(base) << " " << name;
      // Path equality compares element by element and overlooks a doubled separator; the native
      // text does not.
      EXPECT_EQ(joined.native(), (base / path_of_utf8(name)).native());
    }
}
