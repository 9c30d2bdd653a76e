#include "platform/free_space.h"

#include <gtest/gtest.h>

#include "platform/path_text.h"
#include "support/temp_dir.h"

// A folder as the program holds it (on Windows the extended-length form, past 260 characters
// too) has its free space told; a folder that is not there is an error.
TEST(FreeSpace, OfAFolderAsTheProgramHoldsItAndOfNoFolder) {
  TempDir dir;
  const std::filesystem::path deep = absolute_path(dir.path()) / std::string(200, 'b') / std::string(100, 'c');
  std::filesystem::create_directories(deep);
  for (const std::filesystem::path& folder : {absolute_path(dir.path()), deep}) {
    std::error_code ec;
    EXPECT_GT(free_space(folder, ec), 0u) << utf8_of(folder);
    EXPECT_FALSE(ec) << utf8_of(folder) << ": " << ec.message();
  }
  std::error_code ec;
  EXPECT_EQ(free_space(dir.path() / "missing", ec), 0u);
  EXPECT_TRUE(ec);
}
