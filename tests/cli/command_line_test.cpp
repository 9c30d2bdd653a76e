// What every command of the command line shares: one usage text and one way of opening the
// project folder, with the same exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/jpeg_fixtures.h"
#include "support/run_cli.h"
#include "platform/path_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(CommandLine, EveryMisuseShowsTheOneUsageText) {
  const CliResult none = run_cli({});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_EQ(none.err.rfind("usage: photo-ledger-cli count PROJECT", 0), 0u) << none.err;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"frobnicate"}, {"count"}, {"build", "a", "b"}, {"rename"}, {"backup", "a", "b"}, {"restore"},
           // options the command does not take, or without their value
           {"count", "a", "--kouki", "x"}, {"count", "a", "--shoot-date"}, {"build", "a", "--sekousya"},
           {"rename", "a", "--check"}, {"rename", "--yes"}, {"deliver", "a", "--yes"}}) {
    const CliResult r = run_cli(args);
    EXPECT_EQ(r.exit_code, 2) << args[0];
    EXPECT_EQ(r.err, none.err) << args[0];
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(CommandLine, EveryProjectCommandOpensTheFolderAndItsProjectFileAlike) {
  TempDir tmp;
  const fs::path project = tmp.mkdir("現場");
  const fs::path photo = make_jpeg(project / "A" / "a.jpg", 32, 24);
  const std::string missing = utf8_of(tmp.path() / u8("無い"));
  const std::vector<std::vector<std::string>> commands = {
      {"count"}, {"build"}, {"rename", "--yes"}, {"backup"}};

  for (std::vector<std::string> args : commands) {
    args.insert(args.begin() + 1, missing);
    const CliResult r = run_cli(args);
    EXPECT_EQ(r.exit_code, 2) << args[0];
    EXPECT_EQ(r.err, "フォルダが見つかりません: " + missing + "\n") << args[0];
  }

  // A project file the window would refuse stops every command before it touches anything.
  tmp.write("現場/工事写真台帳情報.txt", "{ not json");
  for (std::vector<std::string> args : commands) {
    args.insert(args.begin() + 1, utf8_of(project));
    const CliResult r = run_cli(args);
    EXPECT_EQ(r.exit_code, 1) << args[0];
    EXPECT_EQ(r.err.rfind("エラー\n", 0), 0u) << args[0] << ": " << r.err;
    EXPECT_NE(r.err.find("工事写真台帳情報.txt: ファイルがJSONとして読めません（"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::exists(photo));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(tmp.path())) names.push_back(utf8_of(entry.path().filename()));
  EXPECT_EQ(names, std::vector<std::string>{"現場"});
}

// The three commands that take a work type refuse alike every value that is not one
// first-level folder of the project: an empty one is no way of saying "all work types".
TEST(CommandLine, EveryCommandRefusesAWorkTypeThatNamesNoFolderAlike) {
  TempDir tmp;
  const fs::path project = tmp.mkdir("現場");
  make_jpeg(project / "A" / "a.jpg", 32, 24);
  const fs::path out = tmp.path() / "納品";
  const std::vector<std::vector<std::string>> commands = {
      {"count"}, {"build"}, {"deliver", "--out", out.string()}, {"deliver", "--check"}};
  for (const std::string name : {"", " ", "..", "A/..", "無い"}) {
    for (std::vector<std::string> args : commands) {
      args.insert(args.begin() + 1, project.string());
      args.insert(args.end(), {"--work-type", name});
      const CliResult r = run_cli(args);
      SCOPED_TRACE(args[0] + " \"" + name + "\"");
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.err, "--work-type には PROJECT 直下の工種フォルダの名前を指定してください: " + name + "\n");
      EXPECT_TRUE(r.out.empty()) << r.out;
    }
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(tmp.path())) names.push_back(utf8_of(entry.path().filename()));
  EXPECT_EQ(names, std::vector<std::string>{"現場"});
  EXPECT_FALSE(fs::exists(project / "工事写真台帳情報.txt"));
}
