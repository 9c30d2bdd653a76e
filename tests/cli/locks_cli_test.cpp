// The locks between runs, as two processes meet them (on Windows the delivery folder's lock is a
// named mutex and a file's lock LockFileEx): a second delivery into a folder in use fails at
// once, and a build waiting for the project file says so and goes on once it is free.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/folder_lock.h"
#include "platform/path_text.h"
#include "project/project_file.h"
#include "support/delivery_fixtures.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct LockedProject {
  TempDir root;
  fs::path project = absolute_path(root.path()) / u8("髙橋現場");
  fs::path dir = absolute_path(root.path()) / u8("納品先😀");

  LockedProject() {
    for (int i = 1; i <= 3; ++i)
      make_delivery_photo(project / u8("01_基礎") / ("p" + std::to_string(i) + ".jpg"), shaded(i));
  }
};

}  // namespace

TEST(LocksCli, ASecondDeliveryIntoADirInUseFailsAtOnceAndTouchesNothing) {
  LockedProject p;
  fs::create_directories(p.dir);
  std::optional<FolderLock> first = FolderLock::try_lock(p.dir);
  ASSERT_TRUE(first);
  const auto started = std::chrono::steady_clock::now();
  const CliResult second = run_cli({"deliver", utf8_of(p.project), "--out", utf8_of(p.dir)});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(second.exit_code, 1) << second.err;
  EXPECT_NE(second.err.find("同じ納品先で別の電子納品が実行中です: " + utf8_of(p.dir)), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("写真を確認中"), std::string::npos) << "not a single photo looked at: " << second.err;
  EXPECT_LT(seconds, 10.0) << "no wait for the other run";
  EXPECT_TRUE(names_in(p.dir).empty());

  first.reset();
  const CliResult after = run_cli({"deliver", utf8_of(p.project), "--out", utf8_of(p.dir)});
  EXPECT_EQ(after.exit_code, 0) << after.err;
  EXPECT_TRUE(fs::exists(p.dir / "PHOTO" / "PIC" / "P0000003.JPG"));
}

TEST(LocksCli, ABuildWaitingForTheProjectFileSaysSoAndGoesOnOnceItIsFree) {
  LockedProject p;
  const fs::path project_file = p.project / u8(project_file_name);
  std::optional<FileLock> held = FileLock::try_lock(project_file_lock(project_file));
  ASSERT_TRUE(held);
  SignalTimes times;
  const int status = run_cli_at_line({"build", utf8_of(p.project)}, project_file_waiting_text, [&] { held.reset(); }, &times);
  EXPECT_EQ(status, 0);
  EXPECT_GE(times.line, 0.9) << "told after a second of waiting";
  EXPECT_GE(times.exit, 0.0) << "the text never came";
  EXPECT_TRUE(fs::exists(p.project / u8("工事写真台帳(髙橋現場).pdf")));
  EXPECT_TRUE(fs::exists(project_file));
}
