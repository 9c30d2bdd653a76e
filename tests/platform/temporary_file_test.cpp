// Temporary files: unique, exclusive, never through a link, locked while held, and swept only
// when no live run holds them.
#include "platform/temporary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Matches the pattern the sweep looks for: the prefix, 16 hexadecimal digits and the suffix.
const std::string abandoned_name = ".photo-ledger-0123456789abcdef.tmp";

}  // namespace

TEST(TemporaryFile, UniqueShortNamesAndTheMoveReplacesTheTarget) {
  TempDir dir;
  // The longest name a file can have still gets its temporary beside it.
  const fs::path target = dir.write(std::string(255, 'x'), "earlier");
  TemporaryFile first(dir.path());
  TemporaryFile second(dir.path());
  EXPECT_NE(first.path(), second.path());
  EXPECT_EQ(first.path().parent_path(), dir.path());
  EXPECT_TRUE(is_temporary_file_name(first.path().filename()));
  // The temporary's name must not be built from the target's: a suffix added to 255 characters
  // would exceed the usual limit for a file name.
  EXPECT_LE(first.path().filename().string().size(), 40u);

  first.write("new ");
  first.write("content");
  first.move_onto(target);
  EXPECT_EQ(read_file(target), "new content");
  // The first temporary's name is gone because the move renamed it; the second is still held and
  // stays.
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{second.path().filename().string(), target.filename().string()}));
}

TEST(TemporaryFile, ALinkAtTheTargetIsReplacedNeverWrittenThrough) {
  TempDir dir;
  const fs::path outside = dir.write("outside/victim.txt", "not yours");
  const fs::path target = dir.path() / "project" / "ledger.pdf";
  fs::create_directories(target.parent_path());
  fs::create_symlink(outside, target);
  {
    // The temporary is created in the target's own folder, which keeps the final rename within one
    // file system.
    TemporaryFile file(target.parent_path());
    file.write("ledger");
    file.move_onto(target);
  }
  EXPECT_EQ(read_file(outside), "not yours");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(read_file(target), "ledger");
}

TEST(TemporaryFile, AFailedMoveOrAnAbandonedFileLeavesNothing) {
  TempDir dir;
  const fs::path folder = dir.mkdir("target");
  dir.write("target/inside.txt", "keep");
  {
    TemporaryFile file(dir.path());
    file.write("x");
    // A file cannot be renamed onto a folder. The object still owns its temporary after the throw,
    // and leaving the block removes it.
    EXPECT_THROW(file.move_onto(folder), std::system_error);
  }
  { TemporaryFile never_moved(dir.path()); }
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"target"});
  EXPECT_EQ(read_file(folder / "inside.txt"), "keep");
  EXPECT_THROW(TemporaryFile(dir.path() / "missing"), std::system_error);
}

TEST(TemporaryFile, SweepRemovesOnlyUnheldFilesOfOurPattern) {
  TempDir dir;
  const fs::path outside = dir.write("outside.txt", "not ours");
  const fs::path folder = dir.mkdir("p");
  // The held file must exist before the leftovers are written: the first TemporaryFile in a folder
  // sweeps it, so creating it later would clear them before the call under test.
  TemporaryFile live(folder);
  live.write("a run is still writing this");
  dir.write("p/" + abandoned_name, "left by a killed run");
  // Too few digits, so it is not taken for one of ours.
  dir.write("p/.photo-ledger-0123.tmp", "not our pattern");
  dir.write("p/台帳.pdf.tmp", "not our pattern");
  // The name fits the pattern but it is a link; the sweep must leave both the link and its target
  // alone.
  fs::create_symlink(outside, folder / ".photo-ledger-fedcba9876543210.tmp");

  remove_abandoned_temporary_files(folder);

  std::vector<std::string> expected = {".photo-ledger-0123.tmp", ".photo-ledger-fedcba9876543210.tmp",
                                       live.path().filename().string(), "台帳.pdf.tmp"};
  // names_in is compared directly, so the expected names are put in sorted order; the held file's
  // name is random.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(folder), expected);
  EXPECT_EQ(read_file(outside), "not ours");
}

TEST(TemporaryFile, TheFirstFileInAFolderSweepsItsLeftovers) {
  TempDir dir;
  dir.write(abandoned_name, "left by a killed run");
  TemporaryFile file(dir.path());
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{file.path().filename().string()});
}

// Closes the registry for the rest of the process, as the program end does.
TEST(TemporaryFile, RemovedAtExitAndNoNewOnesAfterwards) {
  TempDir dir;
  const fs::path target = dir.path() / "済み.pdf";
  TemporaryFile half_drawn(dir.path());
  {
    TemporaryFile finished(dir.path());
    finished.write("%PDF");
    finished.move_onto(target);
  }
  remove_temporary_files_at_exit();
#ifndef _WIN32
  // Windows removes the name of a file still open only once it is closed (Wine, and Windows
  // without POSIX semantics), as the program's end closes it.
  EXPECT_FALSE(fs::exists(half_drawn.path()));
#endif
  EXPECT_TRUE(fs::exists(target));
  EXPECT_THROW(TemporaryFile{dir.path()}, std::system_error);
  // Once closed, it is gone: it can no longer become a finished file.
  EXPECT_THROW(half_drawn.move_onto(dir.path() / u8("半分.pdf")), std::system_error);
  EXPECT_FALSE(fs::exists(half_drawn.path()));
  EXPECT_FALSE(fs::exists(dir.path() / u8("半分.pdf")));
}
