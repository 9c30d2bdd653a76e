// The folder tools driven from the window's menus, with the desktop's dialogs scripted.
#include <csignal>
#include <functional>
#include <fstream>
#include <map>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QMenu>

#include "platform/path_text.h"
#include "project/project_file.h"
#include "support/jpeg_fixtures.h"
#include "support/photo_fixtures.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

const char* const rename_question = "ファイル名に撮影日時を付加しますよろしいですか？";
// The shoot date 2024:01:31 09:15:02 without its separators gives 20240131091502; "[]{}_" and the
// old file name follow. It has to change together with the date in make_dated_photo.
const std::string dated_name = "20240131091502[]{}_IMG_0001.JPG";

fs::path make_dated_photo(const fs::path& path) {
  JpegOptions options;
  ExifSpec exif;
  exif.ifd0 = {{tag_date_time, "2024:01:31 09:15:02"}};
  options.app1 = exif_app1(exif);
  return make_jpeg(path, 64, 48, options);
}

// Every file below `root` by its relative path, with its bytes.
std::map<std::string, std::string> tree(const fs::path& root) {
  // Only regular files are entered, so an empty folder that appears or vanishes goes unnoticed.
  // The map sorts by path, which makes two trees comparable whatever order the folders are read
  // in.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files[generic_utf8_of(fs::relative(entry.path(), root))] = read_file(entry.path());
  return files;
}

class FolderToolsTest : public WindowTest {
 protected:
  // A project folder holding one dated photo in a work-type folder, chosen in a new window.
  FolderToolsTest() : project(dir.mkdir("現場")), photo(make_dated_photo(project / u8("01_基礎/IMG_0001.JPG"))) {}

  MainWindow& chosen_window() {
    MainWindow& w = window();
    choose(project);
    return w;
  }
  void rename() { run_entry(ui().menu_tool, "ファイル名に撮影日時を付加"); }
  void backup() { run_entry(ui().menu_file, "バックアップファイルの作成"); }
  void restore() { run_entry(ui().menu_file, "バックアップファイルの解凍"); }
  std::string status() const { return text(ui().status_lbl_label->text()); }

  // Declared before `photo` because members are initialised in this order and the photo is created
  // inside the project folder.
  fs::path project;
  fs::path photo;
};

}  // namespace

using Dialog = ScriptedPlatform::Dialog;

// GoogleTest looks this function up by its argument type and uses it to print the dialogs when a
// comparison fails.
void PrintTo(const Dialog& d, std::ostream* out) { *out << d.kind << " " << d.title << ": " << d.text; }

TEST_F(FolderToolsTest, RenamingAnsweredNoTouchesNothing) {
  chosen_window();
  platform.answers = {false};
  rename();
  EXPECT_EQ(platform.dialogs, (std::vector<Dialog>{{"question", "確認", rename_question}}));
  EXPECT_EQ(status(), "処理を中止しました。");
  EXPECT_TRUE(fs::exists(photo));
}

TEST_F(FolderToolsTest, RenamingAnsweredYesPrefixesTheShootDateAndSaysSo) {
  chosen_window();
  // No answer is scripted here, and the question then counts as answered with yes.
  rename();
  EXPECT_EQ(platform.dialogs, (std::vector<Dialog>{{"question", "確認", rename_question},
                                                   {"info", "完了", "撮影日時を付加しました"}}));
  EXPECT_EQ(status(), "撮影日時を付加しました");
  EXPECT_FALSE(fs::exists(photo));
  EXPECT_TRUE(fs::exists(photo.parent_path() / u8(dated_name)));
}

// As root no folder is read-only, but a name the file system cannot hold fails the same way.
TEST_F(FolderToolsTest, RenamingThatLeavesPhotosUnrenamedSaysWhichAndWhyUnderAWarning) {
  // The name has 236 + 4 = 240 bytes, so the photo can be created. The prefix of 14 digits and
  // "[]{}_" adds 19 and makes 259, over the limit of 255 that common Linux file systems set for a
  // name.
  const std::string long_name = std::string(236, 'n') + ".jpg";  // 255 bytes once prefixed, plus 4
  const fs::path stuck = make_dated_photo(project / u8("01_基礎") / long_name);
  chosen_window();
  rename();
  ASSERT_EQ(platform.dialogs.size(), 2u);
  // The other photo was renamed, so this is a warning and not an error. The dialog alone mentions
  // the failure; the status line below keeps the plain success text.
  EXPECT_EQ(platform.dialogs[1],
            (Dialog{"warning", "完了", "撮影日時を付加しました（1 件は変更できませんでした）\n" + long_name + ": 名前が長すぎます（File name too long）"}));
  EXPECT_EQ(status(), "撮影日時を付加しました");
  EXPECT_TRUE(fs::exists(stuck));
  EXPECT_TRUE(fs::exists(photo.parent_path() / u8(dated_name)));
}

// None renamed: the dialog and the status bar say so, under the error icon.
TEST_F(FolderToolsTest, RenamingThatRenamedNothingSaysSoUnderAnError) {
  // Without the fixture's photo the over-long name is the only one left, so 1 of 1 fails.
  fs::remove(photo);
  const std::string long_name = std::string(236, 'n') + ".jpg";
  make_dated_photo(project / u8("01_基礎") / long_name);
  chosen_window();
  rename();
  ASSERT_EQ(platform.dialogs.size(), 2u);
  EXPECT_EQ(platform.dialogs[1], (Dialog{"error", "エラー", "1 件中 1 件を変更できませんでした\n" + long_name +
                                                            ": 名前が長すぎます（File name too long）"}));
  EXPECT_EQ(status(), "1 件中 1 件を変更できませんでした");
}

TEST_F(FolderToolsTest, AToolChosenWhileAnotherRunsIsIgnored) {
  chosen_window();
  // The question is open, the window handles input: the user picks the menu entries again.
  platform.on_question = [this] {
    platform.on_question = nullptr;
    rename();
    backup();
  };
  rename();
  // One question and one result: neither the second rename nor the backup picked during the
  // question has added a dialog.
  EXPECT_EQ(platform.dialogs, (std::vector<Dialog>{{"question", "確認", rename_question},
                                                   {"info", "完了", "撮影日時を付加しました"}}));
  EXPECT_TRUE(fs::exists(photo.parent_path() / u8(dated_name)));
}

TEST_F(FolderToolsTest, CtrlCFromTheStartingTerminalStopsTheRenaming) {
  chosen_window();
  // The signal arrives while the question is still open. The run must have its own handler in
  // place by then, because the default action would end the test program.
  platform.on_question = [] { std::raise(SIGINT); };
  rename();
  EXPECT_EQ(status(), "[中断] ユーザーによって処理が中断されました。(1/1 件目で停止しました。)");
  EXPECT_EQ(platform.dialogs.size(), 1u);  // the question, and no dialog after it
  EXPECT_TRUE(fs::exists(photo));
  // The interrupt key ends the program again once the run is over.
  auto previous = std::signal(SIGINT, SIG_DFL);
  EXPECT_EQ(previous, SIG_DFL);
}

TEST_F(FolderToolsTest, BackupLiesBesideTheProjectUnderTheProjectTitleAndIsShown) {
  LabelSet labels;
  labels.title_name = "写真帳";
  // Written before the folder is chosen, because the choice is what reads it.
  write_project_file(project / u8("工事写真台帳情報.txt"), labels, {}, false);
  chosen_window();
  backup();
  // The title from the project file leads the name and the folder's name stands in brackets.
  // Without a project file the title is "工事写真台帳", as in the restore tests below.
  const fs::path archive = dir.path() / u8("写真帳_Backupfile_(現場).zip");
  ASSERT_TRUE(fs::is_regular_file(archive));
  const std::string result = "圧縮完了: " + text(archive);
  EXPECT_EQ(platform.dialogs, (std::vector<Dialog>{{"info", "バックアップファイル作成", result}}));
  EXPECT_EQ(status(), result);
  EXPECT_EQ(platform.shown, (std::vector<QString>{qs(text(archive))}));
}

TEST_F(FolderToolsTest, RestoreWithTheChooserCancelledSaysSo) {
  window();  // the entry works before any folder choice
  // No file is scripted, which the chooser reports as a cancelled choice.
  restore();
  ASSERT_EQ(platform.file_choosers.size(), 1u);
  EXPECT_EQ(platform.file_choosers[0].title, "解凍するZIPファイルを選択してください");
  EXPECT_EQ(platform.file_choosers[0].start_dir, "");
  EXPECT_EQ(platform.file_choosers[0].filter, "ZIP files (*.zip);;All files (*.*)");
  EXPECT_EQ(status(), "キャンセルされました");
  EXPECT_TRUE(platform.dialogs.empty());
}

TEST_F(FolderToolsTest, RenamedProjectIsBackedUpDeletedAndRestoredByteForByte) {
  // A "_" folder is left out of the ledger, but a backup has to hold it all the same.
  dir.write("現場/_古い/メモ.txt", "memo");
  chosen_window();
  rename();
  backup();
  // Taken after the rename, so the restored project must show the dated name. The archive lies
  // beside the project and does not appear in the snapshot.
  const auto before = tree(project);
  ASSERT_EQ(before.count("01_基礎/" + dated_name), 1u);
  const fs::path archive = dir.path() / u8("工事写真台帳_Backupfile_(現場).zip");
  // With the project gone, each file compared at the end must come from the archive. There is also
  // nothing to replace, so the restore asks no question.
  fs::remove_all(project);

  platform.dialogs.clear();
  platform.files = {qs(text(archive))};
  restore();
  EXPECT_EQ(status(), "解凍が正常に完了しました！");
  EXPECT_TRUE(platform.dialogs.empty());
  EXPECT_EQ(tree(project), before);
}

TEST_F(FolderToolsTest, RestoreOverAChangedProjectAsksAndNoChangesNothing) {
  chosen_window();
  backup();
  const fs::path archive = dir.path() / u8("工事写真台帳_Backupfile_(現場).zip");
  const std::string taken = read_file(photo);
  // Differs from the archived bytes, so the file's content tells whether the restore has written
  // over it.
  std::ofstream(photo, std::ios::binary) << "edited since the backup";
  platform.dialogs.clear();

  platform.files = {qs(text(archive))};
  platform.answers = {false};
  restore();
  // The project holds a single photo, so the question speaks of 1 file. It comes before anything
  // is written, which is why answering no leaves the edit in place.
  EXPECT_EQ(platform.dialogs,
            (std::vector<Dialog>{{"question", "確認", "1 個の既存のファイルを置き換えます。よろしいですか？"}}));
  EXPECT_EQ(status(), "キャンセルされました");
  EXPECT_EQ(read_file(photo), "edited since the backup");

  platform.files = {qs(text(archive))};
  platform.answers = {true};
  restore();
  EXPECT_EQ(status(), "解凍が正常に完了しました！");
  EXPECT_EQ(read_file(photo), taken);
}

namespace {

// Compared as a whole, so kind, title and text must be the same whichever job is refused.
const Dialog refusal{"warning", "警告", "他の処理を実行中です。終わってから実行してください。"};

void pick_all_work_types(QComboBox* list) {
  // Setting the index does not count as a user's choice in Qt, so activated is sent separately;
  // that signal is what starts the job.
  list->setCurrentIndex(0);
  emit list->activated(0);
}

}  // namespace

// One job at a time: while the backup runs, every other job is refused with a box that stays
// until it is closed, and none of them starts.
TEST_F(FolderToolsTest, EveryOtherJobChosenWhileABackupRunsIsRefusedWithABox) {
  chosen_window();
  pick_all_work_types(ui().dropdown);
  // The job started by the list has to end first, or the backup itself would be the one refused.
  wait_for_jobs(1);
  // A disabled button ignores click(), and the create entry among the jobs below would then test
  // nothing.
  ASSERT_TRUE(ui().btn_create->isEnabled());

  // Triggered directly instead of through backup(), which comes back only when the archive is
  // finished. The next line makes sure that the job is still running.
  MainWindow::find_menu_entry(ui().menu_file, qs("バックアップファイルの作成"))->trigger();
  ASSERT_TRUE(window_->job_running());
  const std::function<void()> others[] = {
      [this] { MainWindow::find_menu_entry(ui().menu_tool, qs("ファイル名に撮影日時を付加"))->trigger(); },
      [this] { MainWindow::find_menu_entry(ui().menu_file, qs("バックアップファイルの作成"))->trigger(); },
      [this] { MainWindow::find_menu_entry(ui().menu_file, qs("バックアップファイルの解凍"))->trigger(); },
      [this] { MainWindow::find_menu_entry(ui().menu_tool, qs("電子納品データ作成…"))->trigger(); },
      [this] { ui().btn_create->click(); },
      [this] { pick_all_work_types(ui().dropdown); },
  };
  for (const auto& choose_another : others) {
    // Cleared on each turn, so that every choice must produce a box of its own, and exactly one.
    platform.dialogs.clear();
    choose_another();
    EXPECT_EQ(platform.dialogs, std::vector<Dialog>{refusal});
    // This flag belongs to the ledger jobs and stays false during a backup, so true would mean
    // that a refused create run or list choice had started after all.
    EXPECT_FALSE(window_->state().is_running);
  }

  platform.dialogs.clear();
  wait_until([this] { return !window_->job_running(); });
  const fs::path archive = dir.path() / u8("工事写真台帳_Backupfile_(現場).zip");
  EXPECT_EQ(platform.dialogs, (std::vector<Dialog>{{"info", "バックアップファイル作成", "圧縮完了: " + text(archive)}}));
  // The refused restore was turned away before it could ask for a file. The checks that follow do
  // the same for the others: the photo keeps its name and no delivery folder appears.
  EXPECT_TRUE(platform.file_choosers.empty());
  EXPECT_TRUE(fs::exists(photo));
  EXPECT_FALSE(fs::exists(dir.path() / u8("現場_電子納品")));
  // Only the list's job from the beginning is counted; the backup does not add to this number, and
  // neither do the refused choices.
  EXPECT_EQ(jobs_ended, 1);
}

// Before, the rename went ahead and the ledger failed on a photo that had moved.
TEST_F(FolderToolsTest, RenamingDuringACreateRunIsRefusedWithABoxAndTheLedgerCompletes) {
  make_dated_photo(project / u8("01_基礎/IMG_0002.JPG"));
  MainWindow& w = chosen_window();
  pick_all_work_types(ui().dropdown);
  wait_for_jobs(1);
  // Leaves only the dialogs of the create run and of the refused rename to be counted.
  platform.dialogs.clear();

  ui().btn_create->click();
  ASSERT_TRUE(w.state().is_running);
  // Sent while the create run is still going, as the line before makes sure. The rename's own
  // question must not appear, only the refusal.
  MainWindow::find_menu_entry(ui().menu_tool, qs("ファイル名に撮影日時を付加"))->trigger();
  EXPECT_EQ(platform.dialogs, std::vector<Dialog>{refusal});

  // The second job is the create run; the first was started by the list.
  wait_for_jobs(2);
  ASSERT_EQ(platform.dialogs.size(), 2u);
  EXPECT_EQ(platform.dialogs[1].kind, "info");
  EXPECT_EQ(platform.dialogs[1].title, "完了");
  EXPECT_TRUE(platform.dialogs[1].text.starts_with("工事名称: 現場\n")) << platform.dialogs[1].text;
  EXPECT_TRUE(fs::exists(project / u8("工事写真台帳(現場).pdf")));
  // The photo still has its old name, so the ledger found it where it was listed.
  EXPECT_TRUE(fs::exists(photo));
}
