// scripts/sample_project.sh: the sample project it writes, as the command line sees it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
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

// The sample's 02_基礎工 (a blackboard photo, a drawing, entries) delivered, with a stylesheet
// some prefectures name in PHOTO, as an inspector checks it: valid by xmllint, every copy the
// original's bytes and modification time, and the report's list of dates per photo.
TEST(SampleProject, ARoundTripKeepsBytesTimesAndTheStylesheetAndListsEveryPhotosDates) {
  TempDir tmp;
  const fs::path project = tmp.path() / u8("道路改良工事");
  ASSERT_EQ(run_sample_script(project).exit_code, 0);
  const fs::path dir = tmp.path() / "out";
  ASSERT_EQ(run_cli({"deliver", project.string(), "--work-type", "02_基礎工", "--out", dir.string()}).exit_code, 0);
  write_file_at(dir / "PHOTO/PHOTO05.XSL", "<xsl:stylesheet/>\n");
  const char* tz = std::getenv("TZ");
  const std::string kept_tz = tz ? tz : "";
  setenv("TZ", "JST-9", 1);  // the sample's file times are Japan's
  const CliResult again = run_cli({"deliver", project.string(), "--work-type", "02_基礎工", "--out", dir.string()});
  if (tz) setenv("TZ", kept_tz.c_str(), 1); else unsetenv("TZ");
  ASSERT_EQ(again.exit_code, 0) << again.err;

  const std::string xmllint = "cd '" + (dir / "PHOTO").string() + "' && xmllint --valid --noout PHOTO.XML 2>&1";
  EXPECT_EQ(std::system(xmllint.c_str()), 0);
  EXPECT_EQ(read_file(dir / "PHOTO/PHOTO05.XSL"), "<xsl:stylesheet/>\n");
  const std::string xml = read_file(dir / "PHOTO/PHOTO.XML");
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                              "<?xml-stylesheet type=\"text/xsl\" href=\"PHOTO05.XSL\"?>\r\n<!DOCTYPE"))
      << xml.substr(0, 200);

  // The list names each copy's original; both hold the same bytes and time. The sample's photos
  // were taken and last changed at one time: DateTimeOriginal and DateTime agree.
  const std::string report = read_file(dir / u8("写真チェック結果.txt"));
  const std::size_t list = report.find("\n\n撮影日時の一覧\n");
  ASSERT_NE(list, std::string::npos) << report;
  std::vector<std::string> rows;
  std::istringstream lines(report.substr(list + std::string("\n\n撮影日時の一覧\n").size()));
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "P0000001.JPG\t02_基礎工/品質管理/配筋/IMG_0004.jpg\t2024-05-01\t2024/05/01 15:10:00\t2024/05/01 15:10:00\t"
                      "2024/05/01 15:10:00",
                      "P0000002.JPG\t02_基礎工/品質管理/配筋/IMG_0005.jpg\t2024-05-01\t2024/05/01 15:12:00\t2024/05/01 15:12:00\t"
                      "2024/05/01 15:12:00",
                      "P0000003.JPG\t02_基礎工/施工状況/01_掘削/北側/A_全景/IMG_0002.jpg\t2024-05-01\t2024/05/01 10:00:00\t"
                      "2024/05/01 10:00:00\t2024/05/01 10:00:00",
                  }));
  std::vector<std::pair<fs::path, fs::path>> copies = {
      {dir / "PHOTO/DRA/D0000001.JPG", project / u8("02_基礎工/品質管理/配筋/_参考図/01_配筋図.jpg")}};
  for (const std::string& row : rows)
    copies.push_back({dir / "PHOTO/PIC" / row.substr(0, row.find('\t')),
                      project / u8(row.substr(row.find('\t') + 1, row.find('\t', 13) - 13))});
  EXPECT_EQ(names_in(dir / "PHOTO/PIC").size() + names_in(dir / "PHOTO/DRA").size(), copies.size());
  for (const auto& [copy, original] : copies) {
    EXPECT_TRUE(read_file(copy) == read_file(original)) << copy;
    EXPECT_EQ(fs::last_write_time(copy), fs::last_write_time(original)) << copy;
  }
}
