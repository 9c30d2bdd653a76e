// Entries looked at and removed without following links: a tree that holds a link to a folder
// elsewhere is removed, and the folder elsewhere is not touched.
#include "platform/plain_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fifo_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

// Checks that entries are classified and removed as themselves, with links never followed. The
// first test makes one entry of each kind and asks for its kind; the second removes a tree whose
// links lead outside it, then looks at what is left on both sides. Absence counts as an ordinary
// answer in both, so the error code stays clear for it.
TEST(PlainEntry, EachKindIsTheEntryItselfNeverWhatALinkLeadsTo) {
  TempDir dir;
  dir.write("file", "x");
  dir.mkdir("folder");
  fs::create_directory_symlink(dir.path() / "folder", dir.path() / "link-to-folder");
  fs::create_symlink(dir.path() / "file", dir.path() / "link-to-file");
  // Its target is never created, so a lookup that followed the link would report none instead of
  // link.
  fs::create_symlink(dir.path() / "gone", dir.path() / "dangling");
  const bool fifo = make_fifo(dir.path() / "fifo");
  struct Case {
    const char* name;
    EntryKind kind;
  };
  for (const Case& c : std::vector<Case>{{"file", EntryKind::file},
                                         {"folder", EntryKind::folder},
                                         {"link-to-folder", EntryKind::link},
                                         {"link-to-file", EntryKind::link},
                                         {"dangling", EntryKind::link},
                                         {"missing", EntryKind::none},
                                         {"missing/below", EntryKind::none}}) {
    std::error_code ec;
    EXPECT_EQ(entry_kind(dir.path() / c.name, ec), c.kind) << c.name;
    // Missing entries must leave the code clear too, even below a parent that does not exist.
    EXPECT_FALSE(ec) << c.name;
  }
  std::error_code ec;
  // Checked only where make_fifo succeeded.
  if (fifo) {
    EXPECT_EQ(entry_kind(dir.path() / "fifo", ec), EntryKind::other);
  }
}

TEST(PlainEntry, RemovingATreeRemovesItsLinksAndNothingTheyLeadTo) {
  TempDir root;
  const fs::path elsewhere = root.mkdir("elsewhere");
  root.write("elsewhere/keep.txt", "kept");
  root.write("tree/a/b/file.txt", "gone");
  // Descending through this link would delete keep.txt, which lies outside the tree.
  fs::create_directory_symlink(elsewhere, root.path() / "tree/a/link");
  fs::create_symlink(elsewhere / "keep.txt", root.path() / "tree/a/b/file-link");
  std::error_code ec;
  remove_in_place(root.path() / "tree", ec);
  EXPECT_FALSE(ec) << ec.message();
  EXPECT_EQ(names_in(root.path()), std::vector<std::string>{"elsewhere"});
  EXPECT_EQ(read_file(elsewhere / "keep.txt"), "kept");

  // A link given itself goes as a link; nothing there is no error.
  fs::create_directory_symlink(elsewhere, root.path() / "link");
  remove_in_place(root.path() / "link", ec);
  EXPECT_FALSE(ec);
  EXPECT_EQ(names_in(root.path()), std::vector<std::string>{"elsewhere"});
  EXPECT_EQ(names_in(elsewhere), std::vector<std::string>{"keep.txt"});
  // The link went in the call before, so this removal finds nothing and must still succeed.
  remove_in_place(root.path() / "link", ec);
  EXPECT_FALSE(ec);
}
