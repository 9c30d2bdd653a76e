// The folder tools driven from the window's menus, with the desktop's dialogs scripted.
#include <csignal>
#include <fstream>
#include <map>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "project/project_file.h"
#include "support/jpeg_fixtures.h"
#include "support/photo_fixtures.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

const char* const rename_question = "ファイル名に撮影日時を付加しますよろしいですか？";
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
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files[text(fs::relative(entry.path(), root))] = read_file(entry.path());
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
  void trigger(QMenu* menu, const char* entry) {
    QAction* action = MainWindow::find_menu_entry(menu, qs(entry));
    ASSERT_NE(action, nullptr) << entry;
    ASSERT_TRUE(action->isEnabled()) << entry;
    action->trigger();
  }
  void rename() { trigger(ui().menu_tool, "ファイル名に撮影日時を付加"); }
  void backup() { trigger(ui().menu_file, "バックアップファイルの作成"); }
  void restore() { trigger(ui().menu_file, "バックアップファイルの解凍"); }
  std::string status() const { return text(ui().status_lbl_label->text()); }

  fs::path project;
  fs::path photo;
};

}  // namespace

using Dialog = ScriptedPlatform::Dialog;

bool operator==(const Dialog& a, const Dialog& b) {
  return a.kind == b.kind && a.title == b.title && a.text == b.text;
}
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
  rename();
  EXPECT_EQ(platform.dialogs, (std::vector<Dialog>{{"question", "確認", rename_question},
                                                   {"info", "完了", "撮影日時を付加しました"}}));
  EXPECT_EQ(status(), "撮影日時を付加しました");
  EXPECT_FALSE(fs::exists(photo));
  EXPECT_TRUE(fs::exists(photo.parent_path() / u8(dated_name)));
}

// As root no folder is read-only, but a name the file system cannot hold fails the same way.
TEST_F(FolderToolsTest, RenamingThatLeavesPhotosUnrenamedSaysWhichAndWhyUnderAWarning) {
  const std::string long_name = std::string(236, 'n') + ".jpg";  // 255 bytes once prefixed, plus 4
  const fs::path stuck = make_dated_photo(project / u8("01_基礎") / long_name);
  chosen_window();
  rename();
  ASSERT_EQ(platform.dialogs.size(), 2u);
  EXPECT_EQ(platform.dialogs[1],
            (Dialog{"warning", "完了", "撮影日時を付加しました（1 件は変更できませんでした）\n" + long_name + ": 名前が長すぎます（File name too long）"}));
  EXPECT_EQ(status(), "撮影日時を付加しました");
  EXPECT_TRUE(fs::exists(stuck));
  EXPECT_TRUE(fs::exists(photo.parent_path() / u8(dated_name)));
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
  EXPECT_EQ(platform.dialogs, (std::vector<Dialog>{{"question", "確認", rename_question},
                                                   {"info", "完了", "撮影日時を付加しました"}}));
  EXPECT_TRUE(fs::exists(photo.parent_path() / u8(dated_name)));
}

TEST_F(FolderToolsTest, CtrlCFromTheStartingTerminalStopsTheRenaming) {
  chosen_window();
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
  write_project_file(project / u8("工事写真台帳情報.txt"), labels, {}, false);
  chosen_window();
  backup();
  const fs::path archive = dir.path() / u8("写真帳_Backupfile_(現場).zip");
  ASSERT_TRUE(fs::is_regular_file(archive));
  const std::string result = "圧縮完了: " + text(archive);
  EXPECT_EQ(platform.dialogs, (std::vector<Dialog>{{"info", "バックアップファイル作成", result}}));
  EXPECT_EQ(status(), result);
  EXPECT_EQ(platform.shown, (std::vector<QString>{qs(text(archive))}));
}

TEST_F(FolderToolsTest, RestoreWithTheChooserCancelledSaysSo) {
  window();  // the entry works before any folder choice
  restore();
  ASSERT_EQ(platform.file_choosers.size(), 1u);
  EXPECT_EQ(platform.file_choosers[0].title, "解凍するZIPファイルを選択してください");
  EXPECT_EQ(platform.file_choosers[0].start_dir, "");
  EXPECT_EQ(platform.file_choosers[0].filter, "ZIP files (*.zip);;All files (*.*)");
  EXPECT_EQ(status(), "キャンセルされました");
  EXPECT_TRUE(platform.dialogs.empty());
}

TEST_F(FolderToolsTest, RenamedProjectIsBackedUpDeletedAndRestoredByteForByte) {
  dir.write("現場/_古い/メモ.txt", "memo");
  chosen_window();
  rename();
  backup();
  const auto before = tree(project);
  ASSERT_EQ(before.count("01_基礎/" + dated_name), 1u);
  const fs::path archive = dir.path() / u8("工事写真台帳_Backupfile_(現場).zip");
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
  std::ofstream(photo, std::ios::binary) << "edited since the backup";
  platform.dialogs.clear();

  platform.files = {qs(text(archive))};
  platform.answers = {false};
  restore();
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
