// The photo view as a workbench: several photos edited in one write, and 元に戻す / やり直し that
// give the project file back as it was, or refuse where another writer changed the entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

#include "app/photo_view.h"
#include "project/project_file.h"
#include "support/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

const std::vector<std::string> five{"01_基礎/p1.jpg", "01_基礎/p2.jpg", "01_基礎/p3.jpg", "01_基礎/p4.jpg",
                                    "01_基礎/p5.jpg"};

class PhotoWorkbenchTest : public WindowTest {
 protected:
  PhotoWorkbenchTest() : project(dir.mkdir("現場")) {
    int shade = 1;
    for (const std::string& photo : five) make_delivery_photo(project / u8(photo), shaded(shade++));
    make_delivery_photo(project / u8("02_躯体/q.jpg"), shaded(shade));
    // In the program's own text form, as its writer leaves it.
    write_json_file(project_file(), ordered_json::parse(R"({"工事番号": "R6-1",
        "写真情報": {"01_基礎/p3.jpg": {"写真タイトル": "北側"}}, "手書き": [1, 2]})"));
  }
  fs::path project_file() const { return project / u8(project_file_name); }
  ordered_json entries() const {
    const ordered_json object = read_json_object(project_file());
    return object.contains("写真情報") ? object["写真情報"] : ordered_json::object();
  }

  PhotoView& opened() {
    window();
    choose(project);
    MainWindow::find_menu_entry(ui().menu_tool, qs("写真一覧…"))->trigger();
    auto* view = window_->findChild<PhotoView*>("photo_view");
    EXPECT_NE(view, nullptr);
    wait_until([view] { return !view->findings_running(); });
    return *view;
  }
  // The node's photos chosen with Ctrl+A, as the keyboard does it.
  void select_all_of_the_node(PhotoView& view) {
    ASSERT_TRUE(view.select_photo(five[0]));
    ASSERT_TRUE(wait_until([&view] { return !view.details_pending(); }));
    auto* thumbs = view.findChild<QListView*>("photo_thumbnails");
    QKeyEvent ctrl_a(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(thumbs, &ctrl_a);
  }
  void trigger(PhotoView& view, const char* action) {
    auto* found = view.findChild<QAction*>(action);
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
  }

  fs::path project;
};

}  // namespace

// Five photos set 代表写真 in one write; 元に戻す gives the file its bytes back, やり直し the five
// entries again. Their differing titles show "（複数の値）" and are left as they are.
TEST_F(PhotoWorkbenchTest, FivePhotosAtOnceUndoneToTheBytesAndRedone) {
  const std::string before = read_file(project_file());
  PhotoView& view = opened();
  select_all_of_the_node(view);
  ASSERT_EQ(view.selected_photos(), five);
  auto* title = view.findChild<QLineEdit*>("photo_title");
  EXPECT_EQ(text(title->text()), "");
  EXPECT_EQ(text(title->placeholderText()), "（複数の値）");
  auto* representative = view.findChild<QCheckBox*>("photo_representative");
  EXPECT_FALSE(representative->isChecked());

  const std::size_t writes = view.entry_writes();
  representative->click();
  EXPECT_EQ(view.entry_writes(), writes + 1);
  const ordered_json marked = entries();
  for (const std::string& photo : five) EXPECT_EQ(marked[photo]["代表写真"], true) << photo;
  EXPECT_EQ(marked["01_基礎/p3.jpg"]["写真タイトル"], "北側");
  EXPECT_TRUE(representative->isChecked());
  const std::string after = read_file(project_file());

  trigger(view, "photo_undo");
  EXPECT_EQ(view.entry_writes(), writes + 2);
  EXPECT_EQ(read_file(project_file()), before);
  EXPECT_FALSE(representative->isChecked());
  trigger(view, "photo_redo");
  EXPECT_EQ(read_file(project_file()), after);

  // A text for all five, checked as for one: refused, nothing is written; fine, one write.
  auto* place = view.findChild<QLineEdit*>("photo_place");
  type_into(place, "北①");
  EXPECT_EQ(read_file(project_file()), after);
  type_into(place, "北区");
  EXPECT_EQ(view.entry_writes(), writes + 4);
  for (const std::string& photo : five) EXPECT_EQ(entries()[photo]["撮影箇所"], "北区") << photo;
  EXPECT_EQ(entries()["01_基礎/p3.jpg"]["写真タイトル"], "北側");
}

// An edit whose entries a rename moved since is not undone over them: refused with a word, the
// entries as the rename left them.
TEST_F(PhotoWorkbenchTest, AnUndoAfterARenameMovedTheEntriesIsRefused) {
  PhotoView& view = opened();
  select_all_of_the_node(view);
  view.findChild<QCheckBox*>("photo_submission")->click();
  run_entry(ui().menu_tool, "ファイル名に撮影日時を付加");
  ASSERT_TRUE(wait_until([&view] { return !view.findings_running(); }));
  const std::string renamed = read_file(project_file());
  ASSERT_FALSE(entries().contains(five[0]));

  platform.dialogs.clear();
  EXPECT_FALSE(view.undo_edit());
  EXPECT_EQ(read_file(project_file()), renamed);
  ASSERT_FALSE(platform.dialogs.empty());
  EXPECT_EQ(platform.dialogs.back().kind, "warning");
  EXPECT_EQ(platform.dialogs.back().text,
            "この編集のあとで写真情報が変わっているため（名前の変更やコマンドラインなど）、元に戻しませんでした。");
}
