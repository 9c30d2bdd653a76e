// Choosing the project folder: the list, the fields, the captions and the broken files.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/app_paths.h"
#include "project/project_file.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// Most captions differ from the defaults, so a test can see that they came from here. The project
// name and the contractor are empty on purpose, and one caption is left out, to tell an empty
// value from a missing key.
const char* const project_text = R"({
    "タイトル名": "写真帳",
    "タイトル名工事番号": "番号",
    "タイトル名工事名称": "件名",
    "タイトル名工事箇所": "場所",
    "タイトル名工期": "期間",
    "タイトル名施工者": "請負者",
    "タイトル名工種": "種別",
    "工事番号": "R6-12",
    "工事名称": "",
    "工事箇所": "東町",
    "工期": "令和6年",
    "施工者": "",
    "撮影日時": true
})";

std::vector<std::string> list_entries(const QComboBox* list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list->count(); ++i) entries.push_back(text(list->itemText(i)));
  return entries;
}

}  // namespace

TEST_F(WindowTest, FolderChoiceFillsTheListInFileSystemOrderWithoutUnderscoreFolders) {
  const fs::path project = dir.mkdir("現場A");
  // Only "_除外" should be missing from the list: a name without any "_", such as "03 外構", is still
  // a work type.
  for (const char* name : {"02_躯体", "_除外", "01_基礎", "03 外構"}) dir.mkdir(std::string("現場A/") + name);
  dir.write("現場A/メモ.jpg");
  std::vector<std::string> expected{"[一括作成]"};
  // The list keeps the order the file system gives, which differs between machines, so the
  // expected order is read from the same folder instead of being written out.
  for (const auto& entry : fs::directory_iterator(project))
    if (entry.is_directory() && !text(entry.path().filename()).starts_with("_"))
      expected.push_back(text(entry.path().filename()));

  MainWindow& w = window();
  choose(project);

  EXPECT_EQ(list_entries(ui().dropdown), expected);
  // Guards the expectation itself: the entry for all work types plus three folders make 4. If the
  // loop had found nothing, comparing the lists would prove little.
  EXPECT_EQ(expected.size(), 4u);
  // Filling the list selects nothing: the box shows a prompt, and the create button stays off
  // until a work type is picked.
  EXPECT_EQ(ui().dropdown->currentIndex(), -1);
  EXPECT_EQ(w.dropdown_text(), "工種を選択してください");
  EXPECT_FALSE(ui().btn_create->isEnabled());
  EXPECT_EQ(text(ui().path_label->text()), "選択中パス: " + chooser_text(project));
  EXPECT_EQ(text(ui().status_lbl_label->text()), "選択中パス: " + chooser_text(project));
  EXPECT_EQ(text(ui().kouji_mei_entry->text()), "現場A");
  EXPECT_TRUE(ui().kouji_mei_entry->isReadOnly());
  EXPECT_TRUE(ui().kousyu_mei_entry->isReadOnly());
  EXPECT_EQ(w.state().selected_parent_dir, chooser_text(project));
  EXPECT_EQ(w.state().current_init_dir, chooser_text(dir.path()));
  EXPECT_EQ(w.state().app_state["current_init_dir"], chooser_text(dir.path()));
  EXPECT_EQ(w.state().memory_file_name, chooser_text(project) + "/工事写真台帳情報.txt");
  EXPECT_EQ(w.state().kouji_mei, "現場A");
  EXPECT_EQ(fs::current_path(), dir.path());
  EXPECT_TRUE(MainWindow::find_menu_entry(ui().menu_file, "バックアップファイルの作成")->isEnabled());
  EXPECT_TRUE(MainWindow::find_menu_entry(ui().menu_tool, "ファイル名に撮影日時を付加")->isEnabled());

  // The next chooser opens at the parent of this choice.
  choose(project);
  EXPECT_EQ(text(platform.chooser_starts.back()), chooser_text(dir.path()));
}

TEST_F(WindowTest, ProjectFileRefillsFieldsAndCaptionsWithoutColons) {
  const fs::path project = dir.mkdir("現場B");
  dir.write("現場B/工事写真台帳情報.txt", project_text);
  // The settings disagree with the project file on the contractor and on the date box, so the
  // checks below tell which of the two was used.
  dir.write("工事写真台帳設定.txt", R"({"current_init_dir": "/x", "sekousya_entry": "設定の業者", "shoot_date_check": false})");
  MainWindow& w = window();
  ui().kouki_entry->setText("前の工期");
  choose(project);

  EXPECT_EQ(text(ui().kouji_number_entry->text()), "R6-12");
  EXPECT_EQ(text(ui().kouji_kasyo_entry->text()), "東町");
  EXPECT_EQ(text(ui().kouki_entry->text()), "令和6年");
  EXPECT_EQ(text(ui().sekousya_entry->text()), "");  // the project's empty contractor wins
  // The name comes from the folder; the project file's own "工事名称" is empty and does not replace
  // it.
  EXPECT_EQ(text(ui().kouji_mei_entry->text()), "現場B");
  EXPECT_TRUE(ui().shoot_date_check->isChecked());
  EXPECT_EQ(text(ui().kouji_mei_label->text()), "件名");
  EXPECT_EQ(text(ui().kousyu_mei_label->text()), "種別");
  EXPECT_EQ(text(ui().kouji_number_label->text()), "番号");
  EXPECT_EQ(text(ui().kouji_kasyo_label->text()), "場所");
  EXPECT_EQ(text(ui().kouki_label->text()), "期間");
  EXPECT_EQ(text(ui().sekousya_label->text()), "請負者");
  EXPECT_EQ(w.state().labels.title_name, "写真帳");
  EXPECT_EQ(w.state().labels.title_sekounaiyou, "施工内容");  // missing key: default
  EXPECT_EQ(w.state().app_state["sekousya_entry"], "");         // record untouched

  // A folder without a project file keeps these captions and takes the settings fallback.
  const fs::path other = dir.mkdir("現場C");
  // Without a project file the sources are mixed: captions stay as the last project set them,
  // number and period are emptied, and contractor and date box come from the settings.
  choose(other);
  EXPECT_EQ(text(ui().kouji_mei_label->text()), "件名");
  EXPECT_EQ(text(ui().kouji_number_entry->text()), "");
  EXPECT_EQ(text(ui().kouki_entry->text()), "");
  EXPECT_EQ(text(ui().sekousya_entry->text()), "設定の業者");
  EXPECT_FALSE(ui().shoot_date_check->isChecked());
  EXPECT_EQ(w.state().current_init_dir, chooser_text(dir.path()));
  // The "/x" of the settings file has given way to the parent of the chosen folder.
  EXPECT_EQ(w.state().app_state["current_init_dir"], chooser_text(dir.path()));
  EXPECT_EQ(w.state().app_state["sekousya_entry"], "設定の業者");
}

TEST_F(WindowTest, FallbackWithoutSettingsFileLeavesContractorEmpty) {
  const fs::path project = dir.mkdir("現場");
  window();
  ui().sekousya_entry->setText("手入力");
  ui().shoot_date_check->setChecked(true);
  choose(project);
  // With neither file to read, the typed contractor is cleared while the ticked date box keeps its
  // state.
  EXPECT_EQ(text(ui().sekousya_entry->text()), "");
  EXPECT_TRUE(ui().shoot_date_check->isChecked());
  EXPECT_EQ(text(ui().kouji_mei_label->text()), "工事名称:");
}

TEST_F(WindowTest, BrokenProjectFileIsReportedAndChangesNothing) {
  // Each case fails at a different point: text that breaks off, valid JSON that is not an object,
  // a value of the wrong type, and a byte-order mark before an object that would be valid by
  // itself.
  const struct {
    const char* name;
    const char* content;
  } cases[] = {
      {"not JSON", "{ \"工事番号\": "},
      {"array", "[1, 2]"},
      {"shoot date as text", R"({"撮影日時": "yes"})"},
      {"byte-order mark", "\xEF\xBB\xBF{}"},
  };
  // A good choice comes first, so that there is a state for the broken files to leave alone.
  const fs::path earlier = dir.mkdir("前の現場");
  dir.mkdir("前の現場/01_基礎");
  MainWindow& w = window();
  choose(earlier);
  ui().kouji_number_entry->setText("入力中");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform.dialogs.clear();
    // The case name doubles as the folder name, which gives each broken file a project of its own.
    const fs::path broken = dir.mkdir(std::string("壊れた/") + c.name);
    const fs::path file = dir.write(std::string("壊れた/") + c.name + "/工事写真台帳情報.txt", c.content);
    choose(broken);

    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].kind, "error");
    EXPECT_NE(platform.dialogs[0].text.find(chooser_text(file)), std::string::npos);
    EXPECT_NE(platform.dialogs[0].text.find("修正するか削除"), std::string::npos);
    EXPECT_EQ(w.state().selected_parent_dir, chooser_text(earlier));
    // The broken project lies in "壊れた", so a start folder still at the test folder shows that not
    // even this part of the choice was taken over.
    EXPECT_EQ(w.state().current_init_dir, chooser_text(dir.path()));
    EXPECT_EQ(text(ui().kouji_number_entry->text()), "入力中");
    EXPECT_EQ(text(ui().kouji_mei_entry->text()), "前の現場");
    EXPECT_TRUE(ui().kouji_mei_entry->isReadOnly());
    // The entry for all work types and "01_基礎" of the earlier project; the broken one has no
    // subfolders and would leave only 1.
    EXPECT_EQ(ui().dropdown->count(), 2);
    EXPECT_EQ(text(ui().path_label->text()), "選択中パス: " + chooser_text(earlier));
  }
}

TEST_F(WindowTest, CancelledChooserChangesNothing) {
  MainWindow& w = window();
  ui().kouki_entry->setText("そのまま");
  // An empty path is what a cancelled chooser returns.
  platform.folders.push_back("");
  ui().btn_select->click();
  EXPECT_EQ(w.state().selected_parent_dir, "");
  EXPECT_EQ(w.state().current_init_dir, "");
  EXPECT_EQ(text(ui().kouki_entry->text()), "そのまま");
  EXPECT_FALSE(MainWindow::find_menu_entry(ui().menu_file, "バックアップファイルの作成")->isEnabled());
  EXPECT_EQ(ui().dropdown->count(), 0);
  EXPECT_EQ(text(ui().path_label->text()), "工事名称フォルダが選択されていません");
  // Nothing has been chosen yet, so the chooser is opened without a start folder.
  EXPECT_EQ(platform.chooser_starts, std::vector<QString>{QString()});
}

TEST_F(WindowTest, FolderThatCannotBeListedIsReportedInTheListAndPathLabel) {
  const fs::path project = dir.mkdir("現場");
  dir.mkdir("現場/01_基礎");
  // Listing a regular file as a folder fails for every user, whereas a folder closed by
  // permissions could still be read by root.
  const fs::path not_a_folder = dir.write("ただのファイル");
  MainWindow& w = window();
  choose(project);
  choose(not_a_folder);
  EXPECT_EQ(w.dropdown_text(), "エラーが発生しました");
  EXPECT_EQ(ui().dropdown->count(), 2);  // the earlier entries stay
  EXPECT_TRUE(text(ui().path_label->text()).starts_with("エラー: "));
  EXPECT_EQ(text(ui().status_lbl_label->text()), "選択中パス: " + chooser_text(not_a_folder));
  // Unlike a broken project file, a failed listing does not undo the choice: the new path is kept
  // although the list still holds the earlier entries.
  EXPECT_EQ(w.state().selected_parent_dir, chooser_text(not_a_folder));
  EXPECT_TRUE(ui().kouji_mei_entry->isReadOnly());
}
