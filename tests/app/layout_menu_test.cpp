// The ツール menu's "台帳の体裁": the project file's layout is checked at the folder choice, a
// choice there is kept in the project file and counted again, and a layout the program does not
// have refuses the folder.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

#include "project/project_file.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// Gives null both when the entry is missing and when it has no submenu, so a caller has to test
// the result before reading its actions.
QMenu* layout_menu(QMenu* menu_tool) {
  QAction* entry = MainWindow::find_menu_entry(menu_tool, qs("台帳の体裁"));
  return entry ? entry->menu() : nullptr;
}

// Joins the names of all checked entries, each closed by ";". Comparing with "A4縦 2枚;" therefore
// also fails when a second entry is checked or none is.
std::string checked_layout(QMenu* menu) {
  std::string checked;
  for (QAction* entry : menu->actions())
    if (entry->isChecked()) checked += text(entry->text()) + ";";
  return checked;
}

}  // namespace

TEST_F(WindowTest, TheLayoutChosenInTheToolMenuIsKeptAndRecounted) {
  const fs::path project = dir.mkdir("現場");
  // Six photos in one work type give each layout its own count: two a page make 3 pages, six a
  // page make 1, plus one title page.
  for (int i = 0; i < 6; ++i) dir.write("現場/01_基礎/" + std::to_string(i) + ".jpg", "x");
  // Stored with full-width characters and a full-width space; the menu must still check the entry
  // spelled "A4縦 2枚".
  dir.write("現場/工事写真台帳情報.txt", R"({"台帳の体裁": "Ａ４縦　２枚"})");
  MainWindow& w = window();
  QMenu* menu = layout_menu(ui().menu_tool);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> names;
  for (QAction* entry : menu->actions()) names.push_back(text(entry->text()));
  EXPECT_EQ(names, (std::vector<std::string>{"A4縦 3枚", "A4縦 2枚", "A4縦 6枚", "A4横 2枚"}));
  EXPECT_FALSE(menu->menuAction()->isEnabled());  // no project folder to keep it in yet

  choose(project);
  EXPECT_TRUE(menu->menuAction()->isEnabled());
  EXPECT_EQ(checked_layout(menu), "A4縦 2枚;");
  // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the test
  // emits it itself.
  ui().dropdown->setCurrentIndex(1);
  emit ui().dropdown->activated(1);
  wait_for_jobs(1);
  EXPECT_EQ(text(ui().info_label->text()),
            "総ページ数: 4 ページ (表紙ページ数: 1 ページ / 中ページ数: 3 ページ) / 総ファイル数 6 件\n\n");

  MainWindow::find_menu_entry(menu, qs("A4縦 6枚"))->trigger();
  // Read before the wait for the second job: the check mark and the stored name must be in place
  // once trigger() returns.
  EXPECT_EQ(checked_layout(menu), "A4縦 6枚;");
  EXPECT_EQ(read_project_file(project / u8(project_file_name)).layout_name, "A4縦 6枚");
  wait_for_jobs(2);
  EXPECT_EQ(text(ui().info_label->text()),
            "総ページ数: 2 ページ (表紙ページ数: 1 ページ / 中ページ数: 1 ページ) / 総ファイル数 6 件\n\n");
  EXPECT_EQ(w.state().layout->name, "A4縦 6枚");
}

TEST_F(WindowTest, AProjectFileWithALayoutTheProgramDoesNotHaveRefusesTheFolder) {
  const fs::path project = dir.mkdir("現場");
  const std::string stored = R"({"台帳の体裁": "A4縦 4枚"})";
  dir.write("現場/工事写真台帳情報.txt", stored);
  MainWindow& w = window();
  choose(project);
  ASSERT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(platform.dialogs[0].kind, "error");
  EXPECT_NE(platform.dialogs[0].text.find("「台帳の体裁」の値「A4縦 4枚」は使えません。A4縦 3枚、A4縦 2枚、A4縦 6枚、"
                                          "A4横 2枚のどれかにしてください。"),
            std::string::npos)
      << platform.dialogs[0].text;
  EXPECT_TRUE(w.state().selected_parent_dir.empty());
  // The refused folder's file keeps its exact content, unknown layout name included.
  EXPECT_EQ(read_file(project / u8(project_file_name)), stored);
}
