/*
 * Checks collect_photos on small trees written into a temporary folder: which files come out, in
 * which order and with which components. Many tests turn the list into "/"-joined text through
 * relative(), which also fails when a photo's path and components disagree. Others pass the
 * components on to the grouping, work content and control code rules, to show that the project
 * folder's own name and spelling stay out of them.
 */
#include "tree/photo_collection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/path_text.h"
#include "support/temp_dir.h"
#include "tree/photo_tree.h"
#include "tree/reference_drawings.h"

namespace fs = std::filesystem;

namespace {

// Each photo's path below `folder` as text with "/" between the names; checks that its
// components spell the same path.
std::vector<std::string> relative(const PhotoList& photos, const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& p : photos) {
    const std::string text = generic_utf8_of(relative_to(p.path, folder));
    std::string joined;
    for (const std::string& c : p.components) joined += (joined.empty() ? "" : "/") + c;
    EXPECT_EQ(joined, text);
    out.push_back(text);
  }
  return out;
}

}  // namespace

TEST(CollectPhotos, SortsFullPathsWithTheSeparatorAsABackslash) {
  TempDir tmp;
  // "A B" < "A\" because U+0020 < U+005C; "A1" < "A\" because "1" < "\"; a file and a folder's
  // photos fall in the order of their names.
  for (auto name : {"A/1.jpg", "A B/1.jpg", "A1/1.jpg", "A/z.jpg", "A/b/1.jpg", "A/a.JPG", "工種/x.heic", "b.jpeg"})
    tmp.write(name);
  // Files and folders interleave: A/b/1.jpg falls between A/a.JPG and A/z.jpg because a < b < z.
  // Capital A sorts before small b, and 工種 comes last because its characters lie above ASCII.
  std::vector<std::string> expected = {"A B/1.jpg", "A1/1.jpg", "A/1.jpg", "A/a.JPG", "A/b/1.jpg",
                                       "A/z.jpg",   "b.jpeg",   "工種/x.heic"};
  EXPECT_EQ(relative(collect_photos(tmp.path()), tmp.path()), expected);
}

TEST(CollectPhotos, UnderscoreFoldersAndOtherFilesAreLeftOut) {
  TempDir tmp;
  // The underscore rule holds at any depth but for folders alone: A/_古い is dropped, while x_ and
  // the file _5.jpg stay.
  for (auto name : {"A/1.jpg", "_保管/2.jpg", "A/_古い/3.jpg", "A/x_/4.jpg", "A/memo.txt", "_5.jpg"}) tmp.write(name);
  EXPECT_EQ(relative(collect_photos(tmp.path()), tmp.path()),
            (std::vector<std::string>{"A/1.jpg", "A/x_/4.jpg", "_5.jpg"}));
}

// A work type's photos keep their components from the project folder down.
TEST(CollectPhotos, ASubfolderIsWalkedAlone) {
  TempDir tmp;
  for (auto name : {"01_基礎/a.jpg", "01_基礎/B/b.jpg", "02_躯体/c.jpg"}) tmp.write(name);
  // Letter case counts in the order: "B" (U+0042) comes before "a" (U+0061).
  EXPECT_EQ(relative(collect_photos(tmp.path(), u8("01_基礎")), tmp.path()),
            (std::vector<std::string>{"01_基礎/B/b.jpg", "01_基礎/a.jpg"}));
}

TEST(CollectPhotos, ASubfolderThatIsAPathGivesNoPhotosFromOutsideTheProject) {
  TempDir tmp;
  for (auto name : {"現場/01_基礎/a.jpg", "隣/b.jpg", "現場/01_基礎/c/d.jpg", "隣/_参考図/z.jpg",
                    "現場/01_基礎/c/_参考図/y.jpg"})
    tmp.write(name);
  const fs::path project = tmp.path() / u8("現場");
  // 01_基礎/c lies inside the project and holds a photo, yet gives nothing: a subfolder has to be a
  // single name, not a path. An absolute one such as /tmp would replace the project folder when
  // joined to it.
  for (const char* subfolder : {"../隣", "..", "01_基礎/c", "/tmp"}) {
    EXPECT_TRUE(collect_photos(project, u8(subfolder)).empty()) << subfolder;
    // The delivery's reference drawings follow the same rule.
    EXPECT_TRUE(collect_reference_drawings(project, subfolder).drawings.empty()) << subfolder;
  }
}

TEST(CollectPhotos, CodesInTheProjectFoldersOwnNameHaveNoEffect) {
  TempDir tmp;
  const fs::path coded = tmp.mkdir("[lt]{{工事");
  tmp.write("[lt]{{工事/A/B/x.jpg");
  const PhotoList photos = collect_photos(coded);
  ASSERT_EQ(photos.size(), 1u);
  // If the components began at the project folder, "[lt]" would give the top left corner, "{{"
  // left alignment, the group key would be the folder's own name and the memo "A;B".
  const ControlCodes codes = control_codes(photos[0].components);
  EXPECT_EQ(codes.corner, Corner::none);
  EXPECT_EQ(codes.align, Align::centre);
  EXPECT_EQ(group_key(photos[0].components), "A");
  EXPECT_EQ(work_content_memo(photos[0].components), "B");
}

TEST(CollectPhotos, ProjectFolderSpelledWithTrailingSeparatorOrDots) {
  TempDir tmp;
  // x has to exist, since POSIX looks it up before it applies the ".." in x/../工事A.
  tmp.mkdir("x");
  tmp.write("工事A/02_躯体/[rb]1F/x.jpg");
  for (const fs::path& spelled : {tmp.path() / u8("工事A/"), tmp.path() / u8("./工事A"), tmp.path() / u8("x/../工事A")}) {
    SCOPED_TRACE(spelled.string());
    const PhotoList photos = collect_photos(spelled);
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(group_key(photos[0].components), "02_躯体");
    // With no "_" in the folder name, "[rb]" is display text and a code at once, so it shows here
    // and also sets the corner below.
    EXPECT_EQ(work_content_signboard(photos[0].components), ";[rb]1F");
    EXPECT_EQ(control_codes(photos[0].components).corner, Corner::bottom_right);
  }
}

#ifndef _WIN32
TEST(CollectPhotos, LinkedFoldersAreNotFollowed) {
  TempDir tmp;
  tmp.write("A/1.jpg");
  tmp.write("B/2.jpg");
  // Following this link would lead back to the root again and again; following C would list 2.jpg
  // a second time.
  std::filesystem::create_directory_symlink(tmp.path(), tmp.path() / "A" / "loop");
  std::filesystem::create_directory_symlink(tmp.path() / "B", tmp.path() / "C");
  EXPECT_EQ(relative(collect_photos(tmp.path()), tmp.path()), (std::vector<std::string>{"A/1.jpg", "B/2.jpg"}));
}

TEST(CollectPhotos, NamesHoldingABackslashKeepItAndSortLikeASeparator) {
  TempDir tmp;
  for (auto name : {"A/1.jpg", "A\\0.jpg", "A0/1.jpg"}) tmp.write(name);
  // "\" is an ordinary character here, so A\0.jpg is one file in the root. Compared as A0\1.jpg,
  // A\0.jpg and A\1.jpg, "0" sorts before "\", and then 0 before 1.
  std::vector<std::string> expected = {"A0/1.jpg", "A\\0.jpg", "A/1.jpg"};
  EXPECT_EQ(relative(collect_photos(tmp.path()), tmp.path()), expected);
}
#endif

// Several threads list the folders of a large tree at once: every photo comes out once, in the
// same order as a listing of the whole tree sorted.
TEST(CollectPhotos, AWideAndDeepTreeGivesEachPhotoOnceInOrder) {
  TempDir tmp;
  std::vector<std::string> expected;
  for (int type = 0; type < 6; ++type)
    for (int folder = 0; folder < 8; ++folder)
      for (int depth = 1; depth <= 3; ++depth) {
        std::string dir = std::to_string(type) + "_工種";
        // Type 2, folder 5, depth 2 gives 2_工種/5_0/5_1. Each depth gets its own photos, so folders
        // hold files and subfolders side by side: 6 × 8 × 3 × 3 = 432 photos.
        for (int d = 0; d < depth; ++d) dir += "/" + std::to_string(folder) + "_" + std::to_string(d);
        for (int photo = 0; photo < 3; ++photo) expected.push_back(dir + "/" + std::to_string(photo) + ".jpg");
      }
  for (const std::string& name : expected) tmp.write(name);
  std::vector<std::string> sorted_keys;
  // The expected order comes from a plain sort of whole paths with "\" as separator. No name here
  // holds a "\", so changing them back loses nothing.
  for (std::string name : expected) {
    std::replace(name.begin(), name.end(), '/', '\\');
    sorted_keys.push_back(name);
  }
  std::sort(sorted_keys.begin(), sorted_keys.end());
  for (std::string& key : sorted_keys) std::replace(key.begin(), key.end(), '\\', '/');
  // Repeated because thread timing can differ between runs and must not show in the result.
  for (int run = 0; run < 5; ++run) EXPECT_EQ(relative(collect_photos(tmp.path()), tmp.path()), sorted_keys);
}

TEST(CollectPhotos, NamesAloneComeInTheSameOrderWithoutPaths) {
  TempDir tmp;
  for (auto name : {"A/1.jpg", "A B/1.jpg", "A/b/1.jpg", "_x/1.jpg", "工種/x.heic", "b.jpeg", "c.png"}) tmp.write(name);
  const PhotoList with_paths = collect_photos(tmp.path());
  const PhotoList names_alone = collect_photos(tmp.path(), {}, PhotoPaths::left_empty);
  ASSERT_EQ(names_alone.size(), with_paths.size());
  // Seven files less _x/1.jpg and c.png; the fixed count keeps two equally wrong lists from
  // passing.
  ASSERT_EQ(names_alone.size(), 5u);
  for (size_t i = 0; i < names_alone.size(); ++i) {
    EXPECT_EQ(names_alone[i].components, with_paths[i].components);
    EXPECT_TRUE(names_alone[i].path.empty());
  }
}
