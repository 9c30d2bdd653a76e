// Files read as regular files: anything else under their name is refused without waiting.
#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/fifo_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The failure text of reading `path` whole, or "" when it was read.
std::string read_failure(const fs::path& path, std::uint64_t max_bytes = UINT64_MAX) {
  // Only runtime_error is turned into text; an exception of another type escapes and fails the
  // test.
  try {
    std::vector<unsigned char> bytes;
    read_regular_file(path, bytes, max_bytes);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(RegularFile, FifoDeviceAndFolderAreRefusedWithTheirKindWithoutBlocking) {
  TempDir dir;
  const fs::path fifo = dir.path() / "x.jpg";
  if (!make_fifo(fifo)) GTEST_SKIP() << "no FIFOs here";
  // Before, opening the FIFO waited for a writer forever.
  EXPECT_EQ(read_failure(fifo), "通常のファイルではありません (FIFO)");
  // The link is followed before the kind is judged, so the message names what it points to.
  fs::create_symlink(fifo, dir.path() / "link-to-fifo.jpg");
  EXPECT_EQ(read_failure(dir.path() / "link-to-fifo.jpg"), "通常のファイルではありません (FIFO)");
  fs::create_symlink(some_device(), dir.path() / "device.jpg");
  EXPECT_EQ(read_failure(dir.path() / "device.jpg"), "通常のファイルではありません (デバイス)");
  EXPECT_EQ(read_failure(dir.mkdir("folder.jpg")), "通常のファイルではありません (フォルダ)");
  EXPECT_EQ(read_failure(dir.path() / "missing.jpg"), "見つかりません（No such file or directory）");
}

TEST(RegularFile, ReadsAFileWholeOrInPartsAlsoThroughALink) {
  TempDir dir;
  const fs::path file = dir.write("a.jpg", "0123456789");
  fs::create_symlink(file, dir.path() / "b.jpg");
  // The buffer starts with 100 other bytes to show that reading replaces the contents and their
  // length instead of appending.
  std::vector<unsigned char> bytes(100, 'x');
  read_regular_file(dir.path() / "b.jpg", bytes);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");

  const RegularFile opened(file);
  EXPECT_EQ(opened.size(), 10u);
  char part[8] = {};
  // Eight bytes are asked for at offset 6 of 10, so the count returned is the 4 that remain.
  EXPECT_EQ(opened.read_at(6, part, sizeof part), 4u);
  EXPECT_EQ(std::string(part, 4), "6789");
  // An offset past the end is no error; it reads nothing.
  EXPECT_EQ(opened.read_at(20, part, sizeof part), 0u);

  // The limit is inclusive: a file of 10 bytes passes with a limit of 10 and fails with 9.
  EXPECT_EQ(read_failure(file, 10), "");
  EXPECT_EQ(read_failure(file, 9), "ファイルが大きすぎます (10 バイト、上限 9 バイト)");
}
