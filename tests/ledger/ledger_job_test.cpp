/*
 * Runs whole ledger jobs on a project folder of small photos and checks what they leave behind.
 * The fixture makes the photos and a request; a RecordingHost supplies the entries, the chosen
 * work type and the answers to questions, and records the dialogs, statuses, events and traces of
 * the run. A test then compares the outcome, that record and the files in the project folder.
 * Count runs are expected to write no PDF, and runs that fail or are stopped must leave an earlier
 * ledger as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "ledger/ledger_job.h"
#include "project/project_file.h"
#ifndef _WIN32
#include "support/file_size_limit.h"
#endif
#include "support/jpeg_fixtures.h"
#include "support/pdf_info.h"
#include "support/recording_host.h"
#include "support/fifo_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// u8string() gives char8_t characters in C++20, which std::string does not accept directly, so
// they are copied one by one.
std::string utf8_of(const fs::path& p) {
  auto s = p.u8string();
  return std::string(s.begin(), s.end());
}

class LedgerJobTest : public ::testing::Test {
 protected:
  TempDir tmp;
  fs::path project = tmp.mkdir("市道1号線");

  void photo(const std::string& relative, int w = 64, int h = 48) { make_jpeg(project / u8(relative), w, h); }

  // The construction name set here is not the one in the PDF's name: that comes from the host's
  // entries, so a test that expects it there sets host.entries as well.
  LedgerRequest request(RunKind kind) {
    LedgerRequest r;
    r.kind = kind;
    r.project_folder = project;
    r.memory_file_name = project / u8(project_file_name);
    r.kouji_mei = "市道1号線";
    r.apptitle = "photo-ledger Ver.1.0";
    return r;
  }

  // Files in the project folder other than photos and the project file.
  std::vector<std::string> other_files() {
    // The order of a directory walk is unspecified, so a result can be compared with a list of at
    // most one name unless it is sorted first.
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(project)) {
      std::string n = utf8_of(e.path().filename());
      // Folders and FIFOs are passed over as not regular files. The extensions are compared by
      // exact case, so a leftover such as "d.jpg.bak" would be listed.
      if (e.is_regular_file() && n != project_file_name && e.path().extension() != ".jpg" &&
          e.path().extension() != ".JPG" && e.path().extension() != ".HEIC")
        names.push_back(n);
    }
    return names;
  }
};

}  // namespace

TEST_F(LedgerJobTest, CountRunPrintsTheInfoLineOfTheWorkedExample) {
  for (auto n : {"a", "b", "c", "d"}) photo(std::string("01_基礎/") + n + ".jpg");
  for (auto n : {"e", "f"}) photo(std::string("02_躯体/") + n + ".jpg");
  RecordingHost host;
  LedgerOutcome out = host.run(request(RunKind::count));
  // Three photos go on an album page and a group starts a new one: 4 photos take 2 pages and 2
  // take 1, so 3 album pages and 2 title pages make 5.
  EXPECT_EQ(host.info_line,
            "総ページ数: 5 ページ (表紙ページ数: 2 ページ / 中ページ数: 3 ページ) / 総ファイル数 6 件\n\n");
  EXPECT_EQ(out.title_page_count, 2);
  EXPECT_EQ(out.page_count, 3);
  // With both work types in the run, the outcome holds the later one.
  EXPECT_EQ(out.kousyu, "02_躯体");
  EXPECT_EQ(host.finished_calls, 1);
  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_TRUE(other_files().empty()) << "a count run writes only the project file";
}

TEST_F(LedgerJobTest, CollectionTakesUpperCaseExtensionsAndSkipsUnderscoreFolders) {
  photo("A/IMG.JPG");
  photo("A/_x.jpg");             // a file beginning with "_" is collected
  photo("A/_old/hidden.jpg");    // a folder beginning with "_" is not, at any depth
  photo("A/B/_old/deeper.jpg");
  photo("_保管/kept.jpg");
  tmp.write("市道1号線/A/notes.png", "x");
  tmp.write("市道1号線/A/d.jpg.bak", "x");
  RecordingHost host;
  LedgerOutcome out = host.run(request(RunKind::count));
  // The two are A/IMG.JPG and A/_x.jpg; the extension must be the last one, so d.jpg.bak does not
  // count.
  EXPECT_EQ(out.photo_count, 2);
}

TEST_F(LedgerJobTest, ChosenWorkTypeSetsKousyuMeiTrimmed) {
  photo("01_ 基礎/a.jpg");
  photo("02_躯体/b.jpg");
  RecordingHost host;
  host.work_type = "01_ 基礎";
  LedgerOutcome out = host.run(request(RunKind::count));
  // The number and its underscore are dropped first and the space left in front is trimmed: "01_
  // 基礎" gives " 基礎", then "基礎".
  EXPECT_EQ(out.kousyu_mei, "基礎");
  EXPECT_EQ(out.photo_count, 1);
  // The settings event carries the contractor and the shoot date switch; here the contractor is
  // empty, hence the two colons together.
  std::vector<std::string> expected = {"run_started:count", "settings::false", "work_type:基礎"};
  EXPECT_EQ(host.events, expected);
}

TEST_F(LedgerJobTest, EmptySelectionSaysSoAndKeepsTheInfoLine) {
  tmp.mkdir("市道1号線/空");
  for (RunKind kind : {RunKind::count, RunKind::create}) {
    RecordingHost host;
    host.work_type = "空";
    // Text put there beforehand shows that the run ends without writing the info line, rather than
    // writing an empty one.
    host.info_line = "earlier";
    LedgerOutcome out = host.run(request(kind));
    EXPECT_EQ(out.end, End::nothing_to_do);
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].title, "完了");
    EXPECT_EQ(host.dialogs[0].text, "指定されたフォルダ配下にJPEGファイルはありません。");
    EXPECT_EQ(host.info_line, "earlier");
    EXPECT_EQ(host.finished_calls, 1);
  }
  EXPECT_TRUE(other_files().empty());
}

TEST_F(LedgerJobTest, CreateRunWritesTheLedgerWithItsPagesAndDocumentInformation) {
  for (auto n : {"a", "b", "c", "d"}) photo(std::string("01_基礎/") + n + ".jpg");
  photo("02_躯体/e.jpg");
  RecordingHost host;
  // The third entry is an older work type; the run must replace it with the one it builds, "基礎".
  host.entries = {"第12号", "市道1号線", "古い工種", "北区", "令和6年", "山田建設"};
  host.work_type = "01_基礎";
  LedgerOutcome out = host.run(request(RunKind::create));
  ASSERT_EQ(out.end, End::done) << (host.dialogs.empty() ? "" : host.dialogs.back().text);
  // The name part takes the work type this run builds, not the field's older content.
  fs::path pdf = project / u8("工事写真台帳(市道1号線_基礎).pdf");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(out.pdf_path, pdf);
  // One title page and two album pages for the four photos of the chosen work type; the photo in
  // 02_躯体 stays out.
  EXPECT_EQ(pdf_page_count(pdf), 1 + 2);
  auto info = pdf_info(pdf);
  EXPECT_EQ(info["Title"], "工事写真台帳(市道1号線_基礎)");
  EXPECT_EQ(info["Subject"], "基礎");
  EXPECT_EQ(info["Author"], "山田建設");
  EXPECT_EQ(info["Keywords"], "工事写真台帳(市道1号線_基礎), 山田建設");
  EXPECT_EQ(info["Creator"], "Made by photo-ledger Ver.1.0 ");

  ASSERT_FALSE(host.dialogs.empty());
  const RecordedDialog& done = host.dialogs.back();
  EXPECT_EQ(done.title, "完了");
  // The text is cut at its last line break, so what the final line says is not checked here.
  EXPECT_EQ(done.text.substr(0, done.text.rfind('\n')),
            "工事名称: 市道1号線\n工　　種: 基礎\n"
            "総ページ数: 3 ページ (表紙ページ数: 1 ページ / 中ページ数: 2 ページ)\n\n"
            "総ファイル数: 4 件\n\n作成したPDFファイルを圧縮しました");
  EXPECT_NE(std::find(host.statuses.begin(), host.statuses.end(), "PDFを作成中..."), host.statuses.end());
  EXPECT_NE(std::find(host.statuses.begin(), host.statuses.end(), "PDFを作成しました (" + utf8_of(pdf) + ")"),
            host.statuses.end());
  std::vector<std::string> expected = {"run_started:create", "settings:山田建設:false", "work_type:基礎"};
  EXPECT_EQ(host.events, expected);
  EXPECT_EQ(host.finished_calls, 1);  // the end gives the inputs back
  // The PDF must be the sole addition, which also shows that no working file of the run stays in
  // the project folder.
  EXPECT_EQ(other_files(), std::vector<std::string>{"工事写真台帳(市道1号線_基礎).pdf"});
}

TEST_F(LedgerJobTest, AllWorkTypesAndNoConstructionNameGiveBareNames) {
  photo("A/a.jpg");
  RecordingHost host;
  // This entry does not choose a work type. The run covers them all, so neither the file name nor
  // the Subject takes the "A".
  host.entries.kousyu_mei = "A";
  host.run(request(RunKind::create));
  auto info = pdf_info(project / u8("工事写真台帳().pdf"));
  // An empty contractor adds no comma after the title, unlike the keywords of a run that has one.
  EXPECT_EQ(info["Keywords"], "工事写真台帳()");
  EXPECT_EQ(info["Subject"], "");
}

TEST_F(LedgerJobTest, TitleWithSeparatorsStaysInTheProjectFolder) {
  photo("A/a.jpg");
  RecordingHost host;
  host.entries.kouji_mei = "../外/x";
  LedgerRequest r = request(RunKind::create);
  r.labels.title_name = "台帳/..\\";
  host.run(r);
  // Each slash and backslash becomes an underscore and the dots stay: "台帳/..\" gives "台帳_.._" and
  // "../外/x" gives ".._外_x".
  EXPECT_TRUE(fs::exists(project / u8("台帳_.._(.._外_x).pdf")));
}

TEST_F(LedgerJobTest, StopAnsweredYesLeavesNoPdfAndTheEarlierLedgerUntouched) {
  for (int i = 0; i < 5; ++i) photo("A/" + std::to_string(i) + ".jpg");
  fs::path pdf = project / u8("工事写真台帳(市道1号線).pdf");
  tmp.write("市道1号線/工事写真台帳(市道1号線).pdf", "earlier ledger");
  RecordingHost host;
  host.entries.kouji_mei = "市道1号線";
  // The first question is answered no, so the run goes on; the second is answered yes and stops
  // it.
  host.answers = {false, true};
  int photos_seen = 0;
  host.on_status = [&](const std::string& s) {
    // Asks for a stop again at every second photo status, which brings up the second question
    // after the first was declined.
    if (s.rfind("No. / Total", 0) == 0 && ++photos_seen % 2 == 0) host.abort = true;
  };
  // Without photo statuses yet, ask before the second photo.
  host.abort = true;
  LedgerOutcome out = host.run(request(RunKind::create));
  EXPECT_EQ(out.end, End::stopped);
  int questions = 0;
  for (const auto& d : host.dialogs) {
    EXPECT_EQ(d.kind, "question");
    EXPECT_EQ(d.title, "中断確認");
    EXPECT_EQ(d.text, "集計を中止しますか？");
    ++questions;
  }
  EXPECT_EQ(questions, 2);
  // The old content shows that a stopped run has not written over the ledger's name.
  EXPECT_EQ(read_file(pdf), "earlier ledger");
  EXPECT_EQ(other_files(), std::vector<std::string>{"工事写真台帳(市道1号線).pdf"});
  EXPECT_EQ(host.finished_calls, 1);
}

TEST_F(LedgerJobTest, PhotoThatCannotBeDecodedEndsTheCreateRunWithTheErrorDialogNamingIt) {
  photo("A/a.jpg");
  // The extension alone gets this file collected; its content is noticed when the create run
  // decodes it.
  tmp.write("市道1号線/A/b.jpg", "not a JPEG");
  photo("A/c.jpg");
  tmp.write("市道1号線/工事写真台帳(市道1号線).pdf", "earlier ledger");
  RecordingHost host;
  host.entries.kouji_mei = "市道1号線";
  LedgerOutcome out = host.run(request(RunKind::create));
  EXPECT_EQ(out.end, End::failed);
  // An ASSERT, because the lines below index dialogs[0] and must not run when there is none.
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].kind, "error");
  EXPECT_EQ(host.dialogs[0].title, "エラー");
  const std::string& text = host.dialogs[0].text;
  EXPECT_EQ(text.rfind("リストの作成に失敗しました:\n", 0), 0u) << text;
  // The third line is the photo as the photo list holds it.
  const std::string photo = utf8_of(project / "A" / "b.jpg");
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), photo);
  // The trace for the error output names the photo too; the core prints nothing itself.
  ASSERT_EQ(host.traces.size(), 1u);
  EXPECT_EQ(host.traces[0].rfind("台帳の作成に失敗しました: ", 0), 0u);
  EXPECT_NE(host.traces[0].find(photo), std::string::npos);
  EXPECT_EQ(read_file(project / u8("工事写真台帳(市道1号線).pdf")), "earlier ledger");
  EXPECT_EQ(other_files(), std::vector<std::string>{"工事写真台帳(市道1号線).pdf"});
  EXPECT_EQ(host.finished_calls, 1);

  // A count run opens no photo and counts it like any other.
  RecordingHost counting;
  EXPECT_EQ(counting.run(request(RunKind::count)).photo_count, 3);
}

#ifndef _WIN32  // a file size limit (setrlimit) stands in for a full disk
// A ledger that could not be saved is no finished job: the error dialog, no completion text.
TEST_F(LedgerJobTest, SaveThatFailsIsAJobFailureWithoutCompletionText) {
  // The second case fails only if the ledger outgrows its limit of 8192, so fewer or smaller
  // photos could let the save succeed.
  for (int i = 0; i < 3; ++i) photo("A/" + std::to_string(i) + ".jpg", 320, 240);
  const fs::path pdf = project / u8("工事写真台帳(市道1号線).pdf");
  // One way for the save to fail: arrange puts the obstacle in place, cause is the system's error
  // text expected in the dialog, and size_limit is unlimited unless a case sets it.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* cause;
    rlim_t size_limit = RLIM_INFINITY;
  } cases[] = {
      {"the ledger's name is taken by a folder", [&] { fs::create_directory(pdf); }, "Is a directory"},
      {"the disk is full", [&] { tmp.write("市道1号線/工事写真台帳(市道1号線).pdf", "earlier ledger"); },
       "File too large", 8192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the last case left at this name; the second case could not write its file where
    // the first made a folder.
    fs::remove_all(pdf);
    c.arrange();
    RecordingHost host;
    host.entries.kouji_mei = "市道1号線";
    LedgerOutcome out;
    {
      // The limit covers the run alone, so the checks below and the next case's set-up work
      // without it.
      FileSizeLimit limit(c.size_limit);
      out = host.run(request(RunKind::create));
    }
    EXPECT_EQ(out.end, End::failed);
    EXPECT_TRUE(out.pdf_path.empty());
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].kind, "error");
    const std::string& text = host.dialogs[0].text;
    EXPECT_EQ(text.rfind("リストの作成に失敗しました:\nPDFの作成に失敗しました\u3000(" + utf8_of(pdf) + "): ", 0), 0u)
        << text;
    EXPECT_NE(text.find(c.cause), std::string::npos) << text;
    // The save comes after the photos 0, 1 and 2 are placed, so the photo named in the dialog is
    // the last one and not the cause.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), utf8_of(project) + "/A/2.jpg");  // the last photo
    EXPECT_TRUE(std::any_of(host.statuses.begin(), host.statuses.end(), [](const std::string& s) {
      return s.starts_with("エラー : PDFの作成に失敗しました\u3000(");
    }));
    EXPECT_EQ(host.finished_calls, 1);
    // In the first case the name belongs to a folder, which has no content to compare.
    if (fs::is_regular_file(pdf)) {
      EXPECT_EQ(read_file(pdf), "earlier ledger");
    }
    EXPECT_TRUE(fs::is_directory(pdf) || fs::is_regular_file(pdf));
  }
  // Nothing of the runs is left beside the ledger.
  EXPECT_EQ(other_files(), std::vector<std::string>{"工事写真台帳(市道1号線).pdf"});
}
#endif

TEST_F(LedgerJobTest, FifoNamedLikeAPhotoFailsTheCreateRunWithItsPathAndReason) {
  photo("A/a.jpg");
  // Opening a FIFO for reading blocks until something opens it for writing, so the run has to find
  // out what the file is before opening it.
  if (!make_fifo(project / "A" / "b.jpg")) GTEST_SKIP() << "no FIFOs here";
  RecordingHost host;
  // Before, the run waited on the FIFO forever.
  LedgerOutcome out = host.run(request(RunKind::create));
  EXPECT_EQ(out.end, End::failed);
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].text, "リストの作成に失敗しました:\n写真を開けません: 通常のファイルではありません (FIFO)\n" +
                                      utf8_of(project) + "/A/b.jpg");
  // The FIFO itself is not listed, being no regular file, so an empty list means that no PDF was
  // made.
  EXPECT_TRUE(other_files().empty());
}

TEST_F(LedgerJobTest, ProjectFileThatCannotBeWrittenIsReportedAndTheJobStillEnds) {
  photo("A/a.jpg");
  RecordingHost host;
  LedgerRequest r = request(RunKind::create);
  // The project file is placed under a plain file instead of a folder, so it cannot be created.
  // That file lies outside the project folder and does not show in other_files().
  r.memory_file_name = tmp.write("plain-file") / "工事写真台帳情報.txt";
  LedgerOutcome out = host.run(r);
  EXPECT_EQ(out.end, End::failed);
  // Tells this failure apart from one during the work: the project file is written before the job
  // proper starts. The finished call must still come so that the inputs are given back.
  EXPECT_TRUE(out.before_start);
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].title, "エラー");
  EXPECT_EQ(host.dialogs[0].text.rfind("リストの作成に失敗しました:\n", 0), 0u);
  EXPECT_EQ(host.finished_calls, 1);
  EXPECT_TRUE(other_files().empty());
}

TEST_F(LedgerJobTest, EveryJobWritesTheProjectFileFromItsSnapshot) {
  photo("A/a.jpg");
  RecordingHost host;
  host.entries = {"No.1", "市道1号線", "", "北区", "R6", "山田"};
  host.shoot_date = true;
  // A count run is enough, since it writes the project file too.
  host.run(request(RunKind::count));
  ProjectData data = read_project_file(project / u8(project_file_name));
  EXPECT_EQ(data.entries.kouji_number, "No.1");
  // The entry is the same text as the request's kouji_mei and the project folder's name, and the
  // project file is expected to hold it empty, while the other entries checked keep their text.
  EXPECT_EQ(data.entries.kouji_mei, "");
  EXPECT_EQ(data.entries.sekousya, "山田");
  EXPECT_TRUE(data.shoot_date);
}
