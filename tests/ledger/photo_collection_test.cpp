/*
 * Builds small folder trees in a temporary directory and compares the list from collect_photos,
 * contents and order, with paths relative to that directory.
 */
#include "ledger/photo_collection.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "text/path_text.h"

namespace {

std::vector<std::string> relative(const PhotoList& photos, const TempDir& tmp) {
  std::vector<std::string> out;
  const std::string prefix = utf8_of(tmp.path()) + "/";
  // Cuts by length alone, so each path must begin with the directory's UTF-8 text.
  for (const auto& p : photos) out.push_back(p.substr(prefix.size()));
  return out;
}

}  // namespace

TEST(CollectPhotos, SortsFullPathsWithTheSeparatorAsABackslash) {
  TempDir tmp;
  // "A B" < "A\" because U+0020 < U+005C; "A1" < "A\" because "1" < "\"; a file and a folder's
  // photos fall in the order of their names.
  for (auto name : {"A/1.jpg", "A B/1.jpg", "A1/1.jpg", "A/z.jpg", "A/b/1.jpg", "A/a.JPG", "工種/x.heic", "b.jpeg"})
    tmp.write(name);
  // Comparing with "/" itself would put "A/" before "A1/", since U+002F is below "1".
  std::vector<std::string> expected = {"A B/1.jpg", "A1/1.jpg", "A/1.jpg", "A/a.JPG", "A/b/1.jpg",
                                       "A/z.jpg",   "b.jpeg",   "工種/x.heic"};
  EXPECT_EQ(relative(collect_photos(tmp.path()), tmp), expected);
}

#ifndef _WIN32
TEST(CollectPhotos, LinkedFoldersAreNotFollowed) {
  TempDir tmp;
  tmp.write("A/1.jpg");
  tmp.write("B/2.jpg");
  // Following "loop" would lead back to the root, and following "C" would list 2.jpg a second
  // time.
  std::filesystem::create_directory_symlink(tmp.path(), tmp.path() / "A" / "loop");
  std::filesystem::create_directory_symlink(tmp.path() / "B", tmp.path() / "C");
  EXPECT_EQ(relative(collect_photos(tmp.path()), tmp), (std::vector<std::string>{"A/1.jpg", "B/2.jpg"}));
}

TEST(CollectPhotos, NamesHoldingABackslashKeepItAndSortLikeASeparator) {
  TempDir tmp;
  for (auto name : {"A/1.jpg", "A\\0.jpg", "A0/1.jpg"}) tmp.write(name);
  // "A0" leads because "0" is below "\"; after the equal "A\", "0.jpg" precedes "1.jpg".
  std::vector<std::string> expected = {"A0/1.jpg", "A\\0.jpg", "A/1.jpg"};
  EXPECT_EQ(relative(collect_photos(tmp.path()), tmp), expected);
}
#endif
