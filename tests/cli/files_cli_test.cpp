// What the command line writes under faults and hostile input: the ledger and the project file
// always whole, never written through a link, nothing of a run left behind.
#include <gtest/gtest.h>

#include <csignal>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/folder_lock.h"
#include "platform/temporary_file.h"
#include "project/project_file.h"
#include "support/jpeg_fixtures.h"
#include "support/pdf_info.h"
#include "support/run_cli.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class FilesCli : public ::testing::Test {
 protected:
  TempDir tmp;
  fs::path project = tmp.mkdir("現場A");
  fs::path ledger = project / u8("工事写真台帳(現場A).pdf");
  fs::path project_file = project / u8(project_file_name);

  void photos(int count, int width = 64, int height = 48) {
    for (int i = 0; i < count; ++i) make_jpeg(project / u8("01_基礎/" + std::to_string(100 + i) + ".jpg"), width, height);
  }
  // Names in the project folder that are neither photos' folders nor the files a run makes.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(project)) {
      const std::string name = entry.path().filename().string();
      if (entry.path() != ledger && entry.path() != project_file && !entry.is_directory()) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Waits up to 60 s for `ready`; false when it never came.
bool wait_for(const std::function<bool()>& ready) {
  for (int i = 0; i < 6000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A file of ours in `folder` that has grown past `bytes`: a run is writing.
bool temporary_growing(const fs::path& folder, std::uintmax_t bytes = 0) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (is_temporary_file_name(entry.path().filename()) && entry.file_size(ec) > bytes) return true;
  return false;
}

std::vector<std::string> temporaries_below(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (is_temporary_file_name(entry.path().filename())) names.push_back(entry.path().string());
  return names;
}

std::string random_bytes(std::size_t size) {
  std::mt19937 generator(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

bool qpdf_check(const fs::path& pdf) { return pdf_checks_clean(pdf); }

}  // namespace

TEST_F(FilesCli, LedgerWithTheLongestLegalNameBuilds) {
  photos(1);
  LabelSet labels;
  labels.title_name = std::string(242, 'T');  // "{title}(現場A).pdf" is 255 bytes
  write_project_file(project_file, labels, {}, false);
  CliResult r = run_cli({"build", project.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const fs::path longest = project / u8(labels.title_name + "(現場A).pdf");
  EXPECT_EQ(longest.filename().string().size(), 255u);
  EXPECT_TRUE(qpdf_check(longest));
}

// Two builds of one project at once: whichever finishes last, the ledger is one whole ledger.
TEST_F(FilesCli, TwoBuildsAtOnceLeaveOneWholeLedgerAndBothSucceed) {
  photos(24, 320, 240);
  CliResult first, second;
  // Different contractors, so the two drawings differ in every offset after the first page.
  const std::string author_one = "一", author_two = "二番目の施工者";
  std::thread one([&] { first = run_cli({"build", project.string(), "--sekousya", author_one}); });
  // The second starts while the first is drawing, as a user's second start a moment later.
  auto drawing = [&] {
    for (const auto& entry : fs::directory_iterator(project))
      if (entry.is_regular_file() && entry.path() != project_file && entry.file_size() > 4096) return true;
    return false;
  };
  for (int i = 0; i < 2000 && !drawing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::thread two([&] { second = run_cli({"build", project.string(), "--sekousya", author_two}); });
  one.join();
  two.join();
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_TRUE(qpdf_check(ledger));
  EXPECT_EQ(pdf_page_count(ledger), 1 + 8);
  const std::string author = pdf_info(ledger)["Author"];
  EXPECT_TRUE(author == author_one || author == author_two) << author;
  EXPECT_TRUE(leftovers().empty()) << ::testing::PrintToString(leftovers());
}

TEST_F(FilesCli, LinksPlantedForTheLedgerAndTheProjectFileAreReplacedNotWrittenThrough) {
  photos(2);
  const fs::path outside_pdf = tmp.write("outside/victim.pdf", "not yours");
  EntrySnapshot entries;
  entries.kouji_number = "No.1";
  write_project_file(tmp.path() / "outside" / "victim.txt", LabelSet{}, entries, false);
  const fs::path outside_text = tmp.path() / "outside" / "victim.txt";
  const std::string outside_content = read_file(outside_text);
  fs::create_symlink(outside_pdf, ledger);
  fs::create_symlink(outside_text, project_file);
  // Links where earlier versions put their temporary files.
  std::vector<fs::path> planted;
  for (const char* name : {"工事写真台帳(現場A).pdf.drawing.tmp", "工事写真台帳(現場A)_temp.pdf", "工事写真台帳情報.txt.tmp"}) {
    planted.push_back(tmp.write("outside/" + std::string(name), "planted"));
    fs::create_symlink(planted.back(), project / u8(name));
  }
  CliResult r = run_cli({"build", project.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(read_file(outside_pdf), "not yours");
  EXPECT_EQ(read_file(outside_text), outside_content);
  for (const fs::path& file : planted) EXPECT_EQ(read_file(file), "planted") << file;
  EXPECT_FALSE(fs::is_symlink(ledger));
  EXPECT_FALSE(fs::is_symlink(project_file));
  EXPECT_TRUE(qpdf_check(ledger));
  EXPECT_EQ(read_project_file(project_file).entries.kouji_number, "No.1");  // read through it, written beside
}

// What a killed run left goes at the next run; a file that a live run holds stays.
TEST_F(FilesCli, NextRunRemovesWhatAKilledRunLeftAndOnlyThat) {
  photos(1);
  TemporaryFile live(project);  // made first: its own sweep must not do the run's work
  tmp.write("現場A/.photo-ledger-0123456789abcdef.tmp", "%PDF-1.4 half drawn");
  tmp.write("現場A/.photo-ledger-notours.tmp", "not our pattern");
  CliResult r = run_cli({"count", project.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> expected = {".photo-ledger-notours.tmp", live.path().filename().string()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(leftovers(), expected);
}

TEST_F(FilesCli, NumbersInTheProjectFileSurviveACount) {
  photos(1);
  tmp.write("現場A/" + std::string(project_file_name), R"({"タイトル名":123,"工事番号":4567,"工期":3.5})");
  CliResult r = run_cli({"count", project.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const ProjectData data = read_project_file(project_file);
  EXPECT_EQ(data.labels.title_name, "123");
  EXPECT_EQ(data.entries.kouji_number, "4567");
  EXPECT_EQ(data.entries.kouki, "3.5");
  EXPECT_NE(read_file(project_file).find("\"工期\": \"3.5\""), std::string::npos);
}

TEST_F(FilesCli, ArrayInATextFieldFailsAndChangesNothing) {
  photos(1);
  const std::string content = R"({"工期":["R6","R7"]})";
  tmp.write("現場A/" + std::string(project_file_name), content);
  CliResult r = run_cli({"count", project.string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("\"工期\" の値がテキストではありません: array"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(project_file), content);
  EXPECT_TRUE(r.out.empty());
}

// Bytes that are not UTF-8 in the folder's name or an option are treated as in file names.
TEST_F(FilesCli, TextThatIsNotUtf8BecomesReplacementCharactersAndTheRunGoesOn) {
  const fs::path odd = tmp.mkdir("site\xff");
  make_jpeg(odd / "A" / "a.jpg", 64, 48);
  CliResult r = run_cli({"build", odd.string(), "--sekousya", "a\xfe" "b"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const fs::path pdf = odd / u8("工事写真台帳(site\xff).pdf");
  ASSERT_TRUE(fs::exists(pdf)) << r.out;
  auto info = pdf_info(pdf);
  EXPECT_EQ(info["Author"], "a\uFFFDb");
  EXPECT_EQ(info["Title"], "工事写真台帳(site\uFFFD)");
  EXPECT_EQ(read_project_file(odd / u8(project_file_name)).entries.sekousya, "a\uFFFDb");
}

// SIGINT and SIGTERM stop a build, a backup and a restore: exit 130 or 143, nothing of the run
// left, earlier files as they were.
TEST_F(FilesCli, InterruptsStopEveryCommandAndLeaveNothingBehind) {
  photos(40, 640, 480);
  tmp.write("現場A/big.bin", random_bytes(48 << 20));  // keeps the backup busy for a while
  tmp.write("現場A/工事写真台帳(現場A).pdf", "earlier ledger");
  const fs::path archive = tmp.write("工事写真台帳_Backupfile_(現場A).zip", "earlier archive");
  for (int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    {
      RunningCli build({"build", project.string()});
      ASSERT_TRUE(wait_for([&] { return temporary_growing(project, 4096); }));
      build.signal(signal_number);
      EXPECT_EQ(build.exit_status(), 128 + signal_number);
      EXPECT_EQ(read_file(ledger), "earlier ledger");
    }
    {
      RunningCli backup({"backup", project.string()});
      ASSERT_TRUE(wait_for([&] { return temporary_growing(tmp.path()); }));
      backup.signal(signal_number);
      EXPECT_EQ(backup.exit_status(), 128 + signal_number);
      EXPECT_EQ(read_file(archive), "earlier archive");
    }
    EXPECT_TRUE(temporaries_below(tmp.path()).empty()) << ::testing::PrintToString(temporaries_below(tmp.path()));
  }
}

TEST_F(FilesCli, InterruptedRestoreKeepsNoPartialFile) {
  photos(2);
  tmp.write("現場A/big.bin", random_bytes(48 << 20));
  ASSERT_EQ(run_cli({"backup", project.string()}).exit_code, 0);
  const fs::path archive = tmp.path() / u8("工事写真台帳_Backupfile_(現場A).zip");
  for (int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    fs::remove_all(project);
    RunningCli restore({"restore", archive.string()});
    ASSERT_TRUE(wait_for([&] { return fs::exists(project) && temporary_growing(project); }));
    restore.signal(signal_number);
    EXPECT_EQ(restore.exit_status(), 128 + signal_number);
    EXPECT_FALSE(fs::exists(project / "big.bin"));
    EXPECT_TRUE(temporaries_below(tmp.path()).empty()) << ::testing::PrintToString(temporaries_below(tmp.path()));
  }
}

#ifndef _WIN32  // a POSIX terminal; on Windows windows/smoke.sh asks on a console of tmux
// Ctrl+C at the question of the renaming ends the command at once; nothing is renamed.
TEST_F(FilesCli, InterruptAtTheRenameQuestionEndsTheCommand) {
  photos(2);
  int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  fcntl(terminal, F_SETFL, O_NONBLOCK);
  int child_side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(child_side, 0);
  for (int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    RunningCli rename({"rename", project.string()}, child_side);
    // The question is on the terminal: the command waits for its answer.
    std::string asked;
    ASSERT_TRUE(wait_for([&] {
      char buffer[256];
      ssize_t got = read(terminal, buffer, sizeof buffer);
      if (got > 0) asked.append(buffer, static_cast<std::size_t>(got));
      return asked.find("[y/N]") != std::string::npos;
    }));
    rename.signal(signal_number);
    EXPECT_EQ(rename.exit_status(), 128 + signal_number);
  }
  close(child_side);
  close(terminal);
  for (const auto& entry : fs::directory_iterator(project / u8("01_基礎")))
    EXPECT_TRUE(entry.path().filename().string().starts_with("10")) << entry.path();
}
#endif

// The work type names one first-level folder: anything else is a usage error that writes
// nothing, not even the project file.
TEST_F(FilesCli, WorkTypeMustBeAFirstLevelFolderOfTheProject) {
  photos(1);
  tmp.mkdir("外");
  make_jpeg(tmp.path() / u8("外/x.jpg"), 64, 48);
  fs::create_directory_symlink(tmp.path() / u8("外"), project / u8("02_リンク"));
  for (const std::string& name : std::vector<std::string>{"..", "../外", ".", "", "01_基礎/..", tmp.path().string(), "無い", "02_リンク"}) {
    SCOPED_TRACE(name);
    for (const char* command : {"count", "build"}) {
      CliResult r = run_cli({command, project.string(), "--work-type", name});
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.err, "--work-type には PROJECT 直下の工種フォルダの名前を指定してください: " + name + "\n");
      EXPECT_TRUE(r.out.empty());
      EXPECT_FALSE(fs::exists(project_file));
      EXPECT_FALSE(fs::exists(ledger));
    }
  }
  // A "_" folder named on purpose is walked, as it always was.
  make_jpeg(project / u8("_控え/y.jpg"), 64, 48);
  CliResult r = run_cli({"count", project.string(), "--work-type", "_控え"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "総ページ数: 2 ページ (表紙ページ数: 1 ページ / 中ページ数: 1 ページ) / 総ファイル数 1 件\n\n");
}

// A ledger that could not be saved is a failed build: exit 1, no completion text.
TEST_F(FilesCli, SaveThatFailsExitsOneWithoutCompletionText) {
  photos(2);
  fs::create_directory(ledger);  // the ledger's name is taken by a folder
  CliResult r = run_cli({"build", project.string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(r.err.find("PDFの作成に失敗しました"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_directory(ledger));
  EXPECT_TRUE(leftovers().empty()) << ::testing::PrintToString(leftovers());
}

#ifndef _WIN32  // the C library's lock calls replaced through LD_PRELOAD
// A folder where no file can be locked (a network share without a lock service: flock fails
// with ENOLCK): every writer stops at its first try, says so with the folder or the lock file,
// and leaves nothing behind.
TEST_F(FilesCli, WhereNoFileCanBeLockedEveryWriterStopsAtOnceAndLeavesNothing) {
  photos(1);
  // An entry for the photo, so the renaming has to write the project file too.
  const std::string content = R"({"写真情報": {"01_基礎/100.jpg": {"代表写真": true}}})";
  tmp.write("現場A/" + std::string(project_file_name), content);
  const std::string lock_text = "ファイルをロックできません（このフォルダではファイルのロックが使えません）: ";
  const std::string lock_file = (project / u8(".工事写真台帳情報.lock")).string();
  const struct {
    std::vector<std::string> args;
    std::string told;
  } cases[] = {
      {{"rename", project.string(), "--yes"},
       lock_text + (project / u8(".工事写真台帳情報.renaming")).string() + "（No locks available）"},
      {{"backup", project.string()}, lock_text + tmp.path().string() + "（No locks available）"},
      {{"count", project.string()}, lock_text + lock_file + "（No locks available）"},
      {{"build", project.string()}, lock_text + lock_file + "（No locks available）"},
  };
  const fs::path calls = tmp.path().parent_path() / (tmp.path().filename().string() + ".calls");
  const std::vector<std::string> before = names_in(tmp.path());
  for (const auto& c : cases) {
    fs::remove(calls);
    CliResult r;
    {
      const ScopedEnv counted("PL_NO_LOCKS_CALLS", calls.string());
      const ScopedEnv shim("LD_PRELOAD", PL_NO_LOCKS_SHIM);
      r = run_cli(c.args);
    }
    EXPECT_EQ(r.exit_code, 1) << c.args[0] << ": " << r.err;
    EXPECT_NE(r.err.find(c.told), std::string::npos) << c.args[0] << ": " << r.err;
    EXPECT_EQ(read_file(calls), "x") << c.args[0] << ": one try, no retry";
    EXPECT_EQ(names_in(tmp.path()), before) << c.args[0];
    EXPECT_EQ(names_in(project), (std::vector<std::string>{"01_基礎", project_file_name})) << c.args[0];
    EXPECT_EQ(names_in(project / u8("01_基礎")), std::vector<std::string>{"100.jpg"}) << c.args[0];
    EXPECT_EQ(read_file(project_file), content) << c.args[0];
  }
  fs::remove(calls);
}
#endif

// While another program holds the project file's lock, a build says it waits and Ctrl+C or
// SIGTERM ends the wait at once; nothing is written.
TEST_F(FilesCli, AWaitForTheProjectFileIsToldAndEndsAtAnInterrupt) {
  photos(1);
  const std::string content = R"({"工事番号": "R6-1"})";
  tmp.write("現場A/" + std::string(project_file_name), content);
  const std::optional<FileLock> held = FileLock::try_lock(project_file_lock(project_file));
  ASSERT_TRUE(held);
  for (const auto& [signal_number, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SignalTimes times;
    EXPECT_EQ(signal_cli_at({"build", project.string()}, project_file_waiting_text, signal_number, &times), status);
    EXPECT_GE(times.line, 0.9) << "told after a second of waiting";
    EXPECT_LT(times.line, 2.0);
    EXPECT_GE(times.exit, 0.0) << "the text never came";
    EXPECT_LT(times.exit, 1.0);
    EXPECT_EQ(read_file(project_file), content);
    EXPECT_EQ(leftovers(), std::vector<std::string>{".工事写真台帳情報.lock"});  // the holder's own
  }
}
