// scripts/sample_project.sh: the sample project it writes, as the command line sees it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/delivery_fixtures.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct ScriptRun {
  int exit_code = -1;
  std::string err;
};

ScriptRun run_sample_script(const fs::path& dir) {
  TempDir capture;
  const fs::path err = capture.path() / "err";
  const std::string command =
      "'" PL_SCRIPTS_DIR "/sample_project.sh' '" + dir.string() + "' >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(err)};
}

}  // namespace

TEST(SampleProject, CountsAndDeliversAsTheReadmeSays) {
  TempDir tmp;
  const fs::path project = tmp.path() / u8("道路改良工事");
  const ScriptRun made = run_sample_script(project);
  ASSERT_EQ(made.exit_code, 0) << made.err;

  // Nine photos in five groups (the 除外 one left out); the HEIC photo is one of them.
  const CliResult count = run_cli({"count", project.string()});
  EXPECT_EQ(count.exit_code, 0) << count.err;
  EXPECT_EQ(count.out, "総ページ数: 10 ページ (表紙ページ数: 5 ページ / 中ページ数: 5 ページ) / 総ファイル数 9 件\n\n");

  // 02_基礎工 delivers clean: the entries, the blackboard and the drawing.
  const CliResult one = run_cli({"deliver", project.string(), "--work-type", "02_基礎工", "--check"});
  EXPECT_EQ(one.exit_code, 0) << one.err;
  EXPECT_EQ(one.out, "エラー 0 件、警告 0 件、写真 3 枚、黒板情報あり 1 枚、参考図 1 枚、0.1 GB\n");
  // The whole project stops at the HEIC photo and nothing else.
  const CliResult all = run_cli({"deliver", project.string(), "--check"});
  EXPECT_EQ(all.exit_code, 1) << all.err;
  EXPECT_NE(all.out.find("エラー: 04_付帯工/施工状況/IMG_0008.HEIC [写真ファイル]"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("警告: IMG_0009.jpg [工種] 工種がありません。"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("エラー 1 件、警告 2 件、写真 9 枚、黒板情報あり 2 枚、参考図 1 枚、0.1 GB\n"), std::string::npos) << all.out;
}

TEST(SampleProject, SameBytesAndTimesEachRunAndNoRunIntoAFolderThatHoldsSomething) {
  TempDir tmp;
  const fs::path first = tmp.path() / "a" / u8("道路改良工事");
  const fs::path second = tmp.path() / "b" / u8("道路改良工事");
  ASSERT_EQ(run_sample_script(first).exit_code, 0);
  fs::create_directories(second);  // an empty folder is taken
  ASSERT_EQ(run_sample_script(second).exit_code, 0);
  const auto made = tree_snapshot(first);
  EXPECT_EQ(tree_snapshot(second), made);

  const ScriptRun again = run_sample_script(first);
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.err.find("is not an empty folder"), std::string::npos) << again.err;
  EXPECT_EQ(tree_snapshot(first), made);
  EXPECT_EQ(names_in(tmp.path() / "a"), std::vector<std::string>{"道路改良工事"});
}
