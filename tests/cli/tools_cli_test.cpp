// The folder tools on the command line: exit statuses, the texts on standard error and a
// project folder that goes through rename, backup, deletion and restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/jpeg_fixtures.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The two strings follow the order err, out. The braces in run_cli fill them by position, so
// swapping the fields would still compile and quietly exchange the streams.
struct CliRun {
  int exit_status = -1;
  std::string err;
  std::string out;
};

// Runs the command line with standard input on nothing, so no question can be typed.
CliRun run_cli(const TempDir&, const std::vector<std::string>& args) {
  // The leading :: is needed: inside this namespace the plain name finds the two-parameter
  // function first and hides the support one. In the tests, the TempDir argument selects this
  // overload.
  const CliResult r = ::run_cli(args);
  return {r.exit_code, r.err, r.out};
}

// Relative path and bytes of every regular file below root, sorted because directory iteration has
// no fixed order. Two snapshots can therefore be compared with ==. Empty folders leave no trace in
// the result.
std::vector<std::pair<std::string, std::string>> contents(const fs::path& root) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files.emplace_back(entry.path().lexically_relative(root).generic_string(),
                         read_file(entry.path()));
  std::sort(files.begin(), files.end());
  return files;
}

// Matches whole lines only. The newline put in front lets the first line match, and the line must
// itself end in a newline: in "a\nb", "a" is found and "b" is not.
bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

TEST(ToolsCli, WrongArgumentsGiveUsageAndStatusTwo) {
  TempDir dir;
  dir.write("file.txt");
  // Missing path, one path too many, a file where a folder belongs, and a folder that does not
  // exist. file.txt is really written, so its case fails for being a file and not for being
  // absent.
  for (std::vector<std::string> args : {std::vector<std::string>{"rename"},
                                        {"backup"},
                                        {"restore"},
                                        {"backup", "a", "b"},
                                        {"backup", (dir.path() / "file.txt").string()},
                                        {"rename", (dir.path() / "missing").string(), "--yes"}}) {
    CliRun run = run_cli(dir, args);
    EXPECT_EQ(run.exit_status, 2) << args[0];
    EXPECT_FALSE(run.err.empty());
  }
}

TEST(ToolsCli, RenameWithoutYesAndNoTerminalAnswersNo) {
  TempDir dir;
  fs::path photo = dir.write("P/IMG_0001.jpg", "x");
  CliRun run = run_cli(dir, {"rename", (dir.path() / "P").string()});
  // A question nobody can answer counts as a refusal: status 1, as opposed to 2 for wrong
  // arguments, and the photo keeps its name.
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(has_line(run.err, "処理を中止しました。")) << run.err;
  EXPECT_NE(run.err.find("--yes"), std::string::npos);
  EXPECT_TRUE(fs::exists(photo));
}

TEST(ToolsCli, RenameWithYesReportsEveryPhoto) {
  TempDir dir;
  // The name already has the fourteen digits and the "[]{}_" part, so the photo is skipped. It
  // still counts in the [1/1] progress, and the run succeeds.
  dir.write("P/20240131091502[]{}_a.jpg", "already named");
  CliRun run = run_cli(dir, {"rename", (dir.path() / "P").string(), "--yes"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_TRUE(has_line(run.err, "[1/1] (100.0%) スキップ: 20240131091502[]{}_a.jpg")) << run.err;
  EXPECT_TRUE(has_line(run.err, "撮影日時を付加しました"));
  EXPECT_TRUE(run.out.empty());
}

TEST(ToolsCli, RenameOfAPhotoWithItsDateNeedsTheShootDateLookup) {
  // Passes once get_exif_datetime finds dates (a photo without EXIF takes its file time).
  TempDir dir;
  // The new name depends on when this file is written, so the test checks only that the old name
  // is gone.
  fs::path photo = dir.write("P/IMG_0001.JPG", "no exif");
  CliRun run = run_cli(dir, {"rename", (dir.path() / "P").string(), "--yes"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(has_line(run.err, "[1/1] (100.0%) 変更成功: IMG_0001.JPG")) << run.err;
  EXPECT_FALSE(fs::exists(photo));
}

TEST(ToolsCli, BackupDeleteRestoreGivesEveryFileBack) {
  TempDir dir;
  // Three files at different depths, with a blank and Japanese characters in the paths, and only
  // one of them a photo. The 3/3 expected below counts them all.
  make_jpeg(dir.path() / u8("工事A/1 基礎工/写真.jpg"), 64, 48);
  dir.write("工事A/_old/memo.txt", "memo");
  dir.write("工事A/a/b/c.txt", "deep");
  const fs::path project = dir.path() / u8("工事A");
  const auto original = contents(project);

  CliRun backup = run_cli(dir, {"backup", project.string()});
  // The archive lies beside the project folder, so it survives the remove_all below.
  const fs::path archive = dir.path() / u8("工事写真台帳_Backupfile_(工事A).zip");
  EXPECT_EQ(backup.exit_status, 0) << backup.err;
  EXPECT_TRUE(has_line(backup.err, "ファイルをスキャン中...")) << backup.err;
  EXPECT_TRUE(has_line(backup.err, "圧縮中: 100% (3/3枚目)"));
  EXPECT_TRUE(has_line(backup.err, "圧縮完了: " + archive.string()));
  ASSERT_TRUE(fs::exists(archive));

  fs::remove_all(project);
  // No --yes is needed here: the project folder is gone, so there is nothing to overwrite and no
  // question comes up.
  CliRun restore = run_cli(dir, {"restore", archive.string()});
  EXPECT_EQ(restore.exit_status, 0) << restore.err;
  EXPECT_TRUE(has_line(restore.err, "解凍中: 100% (3/3枚目)")) << restore.err;
  EXPECT_TRUE(has_line(restore.err, "解凍が正常に完了しました！"));
  EXPECT_EQ(contents(project), original);
}

TEST(ToolsCli, RestoreOverChangedFilesWantsYesWithoutATerminal) {
  TempDir dir;
  dir.write("工事A/a.txt", "as backed up");
  dir.write("工事A/b.txt", "as backed up");
  const fs::path project = dir.path() / u8("工事A");
  ASSERT_EQ(run_cli(dir, {"backup", project.string()}).exit_status, 0);
  const fs::path archive = dir.path() / u8("工事写真台帳_Backupfile_(工事A).zip");
  // One file changed and one deleted: the first makes restore ask, the second shows whether a
  // refused restore wrote anything.
  dir.write("工事A/a.txt", "changed since");
  fs::remove(project / "b.txt");

  CliRun asked = run_cli(dir, {"restore", archive.string()});
  EXPECT_EQ(asked.exit_status, 1);
  EXPECT_TRUE(has_line(asked.err, "キャンセルされました")) << asked.err;
  EXPECT_TRUE(has_line(asked.err, "photo-ledger-cli: 標準入力が端末ではないため確認できません。--yes を付けると確認せずに実行します"));
  // b.txt is still absent, so a refusal stops the whole restore and not just the overwriting of
  // a.txt.
  EXPECT_EQ(contents(project), (std::vector<std::pair<std::string, std::string>>{{"a.txt", "changed since"}}));

  CliRun yes = run_cli(dir, {"restore", archive.string(), "--yes"});
  EXPECT_EQ(yes.exit_status, 0) << yes.err;
  EXPECT_TRUE(has_line(yes.err, "解凍が正常に完了しました！"));
  EXPECT_EQ(contents(project),
            (std::vector<std::pair<std::string, std::string>>{{"a.txt", "as backed up"}, {"b.txt", "as backed up"}}));
}

TEST(ToolsCli, FailuresGiveStatusOne) {
  TempDir dir;
  // The folder exists but holds no file, so the arguments are accepted and the failure comes from
  // the backup itself, with status 1 instead of 2.
  dir.mkdir("P/empty");
  CliRun backup = run_cli(dir, {"backup", (dir.path() / "P").string()});
  EXPECT_EQ(backup.exit_status, 1);
  EXPECT_TRUE(has_line(backup.err, "エラーが発生しました: 圧縮するファイルがフォルダ内にありません。"))
      << backup.err;

  fs::path bogus = dir.write("bogus.zip", "no archive");
  CliRun restore = run_cli(dir, {"restore", bogus.string()});
  EXPECT_EQ(restore.exit_status, 1);
  EXPECT_TRUE(has_line(restore.err, "エラーが発生しました: ZIPファイルではありません（Not a zip archive）")) << restore.err;
}

TEST(ToolsCli, BackupTakesItsTitleFromTheProjectFile) {
  // Passes once read_project_file reads the project file.
  TempDir dir;
  // The project file is also the only file in P, which gives the backup something to pack. Its
  // title takes the place of 工事写真台帳 at the front of the archive's name.
  dir.write("P/工事写真台帳情報.txt", "{\n    \"タイトル名\": \"現場記録\"\n}");
  CliRun run = run_cli(dir, {"backup", (dir.path() / "P").string()});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(fs::exists(dir.path() / u8("現場記録_Backupfile_(P).zip"))) << run.err;
}
