/*
 * Runs the command line on a small photo project in a temporary folder and checks exit codes,
 * printed text, the PDF and the project file. The fixture makes the project folder; a test fills
 * it with photos or settings and then starts the command. Order matters where a test runs it
 * repeatedly, because one run stores settings that the next run reads. Exit codes told apart are 0
 * for success, 1 for a failed run, 2 for wrong usage and 130 for an interrupt.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "project/project_file.h"
#include "support/jpeg_fixtures.h"
#include "support/pdf_info.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class LedgerCli : public ::testing::Test {
 protected:
  TempDir tmp;
  // Must stay below tmp and above project_arg: members are initialised in declaration order, and
  // each of these uses the one before.
  fs::path project = tmp.mkdir("現場A");
  std::string project_arg = project.string();

  // Four photos in one work type and two in the other. At three per page that is 2 + 1 inner
  // pages, and one cover for each work type brings the total to 5.
  void worked_example() {
    for (auto n : {"a", "b", "c", "d"}) make_jpeg(project / u8(std::string("01_基礎/") + n + ".jpg"), 32, 24);
    for (auto n : {"e", "f"}) make_jpeg(project / u8(std::string("02_躯体/") + n + ".jpg"), 32, 24);
  }
};

}  // namespace

TEST_F(LedgerCli, CountPrintsTheInfoLineAndNothingElse) {
  worked_example();
  CliResult r = run_cli({"count", project_arg});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "総ページ数: 5 ページ (表紙ページ数: 2 ページ / 中ページ数: 3 ページ) / 総ファイル数 6 件\n\n");
  CliResult one = run_cli({"count", project_arg, "--work-type", "02_躯体"});
  EXPECT_EQ(one.out, "総ページ数: 2 ページ (表紙ページ数: 1 ページ / 中ページ数: 1 ページ) / 総ファイル数 2 件\n\n");
}

TEST_F(LedgerCli, BuildWritesTheLedgerFromTheProjectFileAndOptions) {
  worked_example();
  LabelSet labels;
  labels.title_name = "写真帳";
  EntrySnapshot entries{"No.7", "", "", "北区", "R6", "山田建設"};
  write_project_file(project / u8(project_file_name), labels, entries, true);

  CliResult r = run_cli({"build", project_arg, "--work-type", "01_基礎", "--sekousya", "鈴木組"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The title comes from the project file, and the work type appears without its "01_" prefix.
  fs::path pdf = project / u8("写真帳(現場A_基礎).pdf");
  ASSERT_TRUE(fs::exists(pdf)) << r.out;
  EXPECT_EQ(pdf_page_count(pdf), 1 + 2);
  EXPECT_EQ(pdf_info(pdf)["Author"], "鈴木組");
  // rfind with position 0 matches only at the start, so this checks how the output begins and
  // leaves the rest open.
  EXPECT_EQ(r.out.rfind("工事名称: 現場A\n工　　種: 基礎\n総ページ数: 3 ページ", 0), 0u) << r.out;
  // Every job writes the project file back, with the options it ran with.
  ProjectData data = read_project_file(project / u8(project_file_name));
  EXPECT_EQ(data.entries.sekousya, "鈴木組");
  EXPECT_EQ(data.labels.title_name, "写真帳");
  EXPECT_TRUE(data.shoot_date);

  // Of the check box's two options, the later one counts.
  r = run_cli({"build", project_arg, "--work-type", "01_基礎", "--shoot-date", "--no-shoot-date"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The file held true until this run, so false can only have come from the last option.
  EXPECT_FALSE(read_project_file(project / u8(project_file_name)).shoot_date);
}

// The layout given is written back and holds for the next runs; one that names no layout, given
// or in the project file, fails the run before anything is written.
TEST_F(LedgerCli, LayoutFromTheOptionIsKeptInTheProjectFileAndAnyOtherIsRefused) {
  worked_example();
  const fs::path file = project / u8(project_file_name);
  // Full-width letters, digits and space are accepted; the stored name is the half-width form. Six
  // per page gives 1 + 1 inner pages plus 2 covers, 4 in all.
  CliResult r = run_cli({"count", project_arg, "--layout", "Ａ４縦　６枚"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "総ページ数: 4 ページ (表紙ページ数: 2 ページ / 中ページ数: 2 ページ) / 総ファイル数 6 件\n\n");
  EXPECT_EQ(read_project_file(file).layout_name, "A4縦 6枚");

  ASSERT_EQ(run_cli({"build", project_arg, "--layout", "A4横 2枚"}).exit_code, 0);
  // No option this time, so the layout has to come from the project file.
  r = run_cli({"build", project_arg});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const fs::path pdf = project / u8("工事写真台帳(現場A).pdf");
  EXPECT_EQ(pdf_page_count(pdf), 2 + 3);
  // Two per page also gives 2 + 1 inner pages, the same as three per page, so only the landscape
  // width proves which layout was used.
  EXPECT_NEAR(pdf_page_width(pdf, 1), 297 * pt_per_mm, 0.01);
  EXPECT_EQ(read_project_file(file).layout_name, "A4横 2枚");

  const std::string refusal = "は使えません。A4縦 3枚、A4縦 2枚、A4縦 6枚、A4横 2枚のどれかにしてください。\n";
  // Removed so that the last check can show that no refused run drew a ledger.
  fs::remove(pdf);
  const std::string stored = read_file(file);
  r = run_cli({"build", project_arg, "--layout", "A4縦 4枚"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "「台帳の体裁」の値「A4縦 4枚」" + refusal);
  EXPECT_EQ(read_file(file), stored);
  tmp.write("現場A/工事写真台帳情報.txt", R"({"台帳の体裁": "B5"})");
  r = run_cli({"count", project_arg});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "「台帳の体裁」の値「B5」" + refusal);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(read_file(file), R"({"台帳の体裁": "B5"})");
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(LedgerCli, EmptySelectionIsNoFailure) {
  tmp.mkdir("現場A/空");
  CliResult r = run_cli({"build", project_arg, "--work-type", "空"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "指定されたフォルダ配下にJPEGファイルはありません。\n");
}

TEST_F(LedgerCli, UsageErrorsExitWithTwo) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"count"}, {"count", project_arg, "--bogus"}, {"frobnicate", project_arg},
           {"count", project_arg, "--sekousya", "x"}, {"count", (project / "missing").string()}}) {
    CliResult r = run_cli(args);
    // The first case has no arguments, so args[0] may not be read for it.
    EXPECT_EQ(r.exit_code, 2) << (args.empty() ? "" : args[0]);
    EXPECT_TRUE(r.out.empty());
  }
}

TEST_F(LedgerCli, BrokenProjectFileFailsWithItsReason) {
  worked_example();
  tmp.write("現場A/工事写真台帳情報.txt", "{ not json");
  CliResult r = run_cli({"count", project_arg});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("工事写真台帳情報.txt"), std::string::npos);
}

TEST_F(LedgerCli, CtrlCStopsBeforeTheNextPhotoAndLeavesNoFileBehind) {
  fs::path first = make_jpeg(project / "A" / "000.jpg", 3000, 2000);
  // Hard links give 40 photo names for the cost of encoding one large JPEG.
  for (int i = 1; i < 40; ++i) fs::create_hard_link(first, project / "A" / (std::to_string(100 + i) + ".jpg"));
  tmp.write("現場A/工事写真台帳(現場A).pdf", "earlier ledger");
  // Interrupt once the first photo has been reported, as a user pressing Ctrl+C would.
  fs::path err = tmp.path() / "err";
  // Polls for the first progress line for up to 200 × 0.05 s = 10 s, then sends SIGINT and passes
  // on the build's exit status. A non-interactive bash starts background commands with SIGINT
  // ignored, so the build stops only if it sets its own handler.
  std::string script = "'" + std::string(PL_CLI_PATH) + "' build '" + project_arg + "' 2>'" + err.string() +
                       "' >/dev/null & pid=$!; "
                       "for i in $(seq 1 200); do grep -q 'No. / Total' '" + err.string() +
                       "' 2>/dev/null && break; sleep 0.05; done; "
                       "kill -INT $pid; wait $pid; exit $?";
  fs::path script_file = tmp.write("interrupt.sh", script);
  int status = std::system(("bash '" + script_file.string() + "'").c_str());
  // 130 is 128 + 2, the number of SIGINT.
  EXPECT_EQ(WEXITSTATUS(status), 130) << read_file(err);
  EXPECT_EQ(read_file(project / u8("工事写真台帳(現場A).pdf")), "earlier ledger");
  for (const auto& e : fs::directory_iterator(project))
    EXPECT_TRUE(e.is_directory() || e.path().filename() == u8(project_file_name) ||
                e.path().filename() == u8("工事写真台帳(現場A).pdf"))
        << e.path();
}
