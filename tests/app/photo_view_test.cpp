// The photo view from the window's ツール menu: one window per main window, findings that lead
// to their photo, and the "写真情報" entry edited in place.
#include "app/photo_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include "delivery/delivery_job.h"
#include "project/project_file.h"
#include "support/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"
#include "window_fixture.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

class PhotoViewTest : public WindowTest {
 protected:
  PhotoViewTest() : project(dir.mkdir("現場")) {
    make_delivery_photo(project / u8("01_基礎/01_掘削/a.jpg"), shaded(1));
    DeliveryPhotoSpec edited = shaded(2);
    edited.software = "Adobe Photoshop 25.0";  // a warning on this photo alone
    make_delivery_photo(project / u8("01_基礎/02_配筋/b.jpg"), edited);
    make_delivery_photo(project / u8("02_躯体/c.jpg"), shaded(3));
    write_file_at(project / u8(project_file_name),
                  R"({"工事番号": "R6-1", "写真情報": {"02_躯体/c.jpg": {"除外": true}}, "手書き": [1, 2]})");
  }

  // The project delivered with its entries as they stand now: its PHOTO.XML.
  fs::path delivered_xml() {
    DeliveryRequest request;
    request.project = project;
    request.dir = dir.mkdir("納品");
    request.photo_entries = project_data_of(project).photo_entries;
    DeliveryTestHost host;
    const DeliveryReport report = deliver_photos(request, host);
    EXPECT_EQ(report.end, DeliveryReport::End::delivered) << report.failure;
    return request.dir / "PHOTO/PHOTO.XML";
  }
  XmlLeaves delivered_leaves() { return read_xml_leaves(delivered_xml()); }

  PhotoView& opened() {
    window();
    choose(project);
    QAction* action = MainWindow::find_menu_entry(ui().menu_tool, qs("写真一覧…"));
    EXPECT_TRUE(action && action->isEnabled());
    action->trigger();
    auto* view = window_->findChild<PhotoView*>("photo_view");
    EXPECT_NE(view, nullptr);
    wait_until([view] { return !view->findings_running(); });
    return *view;
  }
  template <class Control>
  Control* control(PhotoView& view, const char* name) {
    auto* found = view.findChild<Control*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Types as a user does, key by key, and leaves the field with Return.
  static void type_into(QLineEdit* line, const QString& typed) {
    line->clear();
    for (const QChar c : typed) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(line, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
  }
  ordered_json project_object() const { return read_json_object(project / u8(project_file_name)); }

  fs::path project;
};

}  // namespace

TEST_F(PhotoViewTest, OneWindowPerProjectWithTheTreeInLedgerOrder) {
  PhotoView& view = opened();
  EXPECT_EQ(text(view.windowTitle()), "写真一覧 - 現場");
  MainWindow::find_menu_entry(ui().menu_tool, qs("写真一覧…"))->trigger();
  EXPECT_EQ(window_->findChildren<PhotoView*>().size(), 1);

  auto* tree = control<QTreeWidget>(view, "photo_tree");
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(text(tree->topLevelItem(0)->text(0)), "基礎 (2)");
  EXPECT_EQ(text(tree->topLevelItem(0)->child(1)->text(0)), "配筋 (1)");
  EXPECT_EQ(text(tree->topLevelItem(1)->text(0)), "躯体 (1)");
  auto* thumbs = control<QListView>(view, "photo_thumbnails");
  ASSERT_EQ(thumbs->model()->rowCount(), 2);
  EXPECT_EQ(text(thumbs->model()->index(1, 0).data().toString()), "No.2\nb.jpg");
}

TEST_F(PhotoViewTest, ChoosingAFindingSelectsItsPhoto) {
  PhotoView& view = opened();
  auto* list = control<QListWidget>(view, "photo_findings");
  auto* filter = control<QComboBox>(view, "photo_findings_filter");
  filter->setCurrentIndex(1);  // warnings
  QListWidgetItem* warning = nullptr;
  for (int i = 0; i < list->count(); ++i)
    if (text(list->item(i)->text()).find("02_配筋/b.jpg") != std::string::npos) warning = list->item(i);
  ASSERT_NE(warning, nullptr) << "no warning on the edited photo among " << list->count();

  // From another work type, the view goes back to the photo's own.
  auto* tree = control<QTreeWidget>(view, "photo_tree");
  tree->setCurrentItem(tree->topLevelItem(1));
  ASSERT_TRUE(view.select_photo("02_躯体/c.jpg"));
  emit list->itemClicked(warning);
  EXPECT_EQ(view.selected_photo(), "01_基礎/02_配筋/b.jpg");
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
  auto* own = control<QListWidget>(view, "photo_photo_findings");
  ASSERT_GE(own->count(), 1);
  EXPECT_NE(text(own->item(0)->text()).find("Photoshop"), std::string::npos);
}

TEST_F(PhotoViewTest, EditingWritesOnlyThePhotosEntryAndRefusesWhatTheDeliveryWould) {
  PhotoView& view = opened();
  ASSERT_TRUE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  wait_until([&view] { return !view.details_pending(); });  // its blackboard read on a worker
  auto* title = control<QLineEdit>(view, "photo_title");
  EXPECT_EQ(text(title->text()), "掘削");  // what the folders give

  control<QCheckBox>(view, "photo_representative")->click();
  type_into(title, "北側の配筋");
  const ordered_json expected = ordered_json::parse(R"({"工事番号": "R6-1", "写真情報": {
      "02_躯体/c.jpg": {"除外": true},
      "01_基礎/01_掘削/a.jpg": {"代表写真": true, "写真タイトル": "北側の配筋"}}, "手書き": [1, 2]})");
  EXPECT_EQ(project_object().dump(), expected.dump());

  // A refused character: its message under the field, and nothing written.
  const std::string before = read_file(project / u8(project_file_name));
  type_into(title, "配筋①");
  auto* message = control<QLabel>(view, "photo_title_message");
  EXPECT_FALSE(message->isHidden());
  EXPECT_EQ(text(message->text()), "使えない文字「①」(U+2460)があります。");
  EXPECT_EQ(read_file(project / u8(project_file_name)), before);

  // Back to what the folders give: the entry keeps only what differs from them.
  type_into(title, "掘削");
  EXPECT_TRUE(message->isHidden());
  EXPECT_EQ(project_object()["写真情報"]["01_基礎/01_掘削/a.jpg"].dump(), R"({"代表写真":true})");
}

// What the view stored is what a delivery afterwards writes into PHOTO.XML; the checks after the
// edit read no photo again.
TEST_F(PhotoViewTest, AnEditReachesTheDelivery) {
  PhotoView& view = opened();
  ASSERT_TRUE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  wait_until([&view] { return !view.details_pending(); });  // its blackboard read on a worker
  ASSERT_EQ(view.photos_checked_from_files(), 2u);  // the photos not 除外
  control<QCheckBox>(view, "photo_representative")->click();
  type_into(control<QLineEdit>(view, "photo_title"), "北側の配筋");
  // The checks run again on what they read of the unchanged photos.
  wait_until([&view] { return !view.findings_running(); });
  EXPECT_EQ(view.photos_checked_from_files(), 2u);

  std::vector<std::pair<std::string, std::string>> delivered;  // 写真タイトル, 代表写真 of each photo
  for (const auto& photo : delivered_leaves().photos) {
    std::pair<std::string, std::string> row;
    for (const auto& [name, value] : photo) {
      if (name == "写真タイトル") row.first = value;
      if (name == "代表写真") row.second = value;
    }
    delivered.push_back(row);
  }
  EXPECT_EQ(delivered, (std::vector<std::pair<std::string, std::string>>{{"北側の配筋", "1"}, {"配筋", "0"}}));
}

// 写真区分, 撮影箇所, 写真-大分類 and 工種 are set per photo as the other fields are; a 写真区分 or
// 写真-大分類 that is none of the values is refused under its field.
TEST_F(PhotoViewTest, ClassesWorkTypeAndPlaceAreEditedAndReachTheDelivery) {
  PhotoView& view = opened();
  ASSERT_TRUE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  wait_until([&view] { return !view.details_pending(); });
  type_into(control<QLineEdit>(view, "photo_class"), "品質管理");
  type_into(control<QLineEdit>(view, "photo_place"), "No.12+5.0");
  type_into(control<QLineEdit>(view, "photo_work_type"), "基礎工");
  EXPECT_EQ(project_object()["写真情報"]["01_基礎/01_掘削/a.jpg"].dump(),
            R"({"写真区分":"品質管理写真","撮影箇所":"No.12+5.0","工種":"基礎工"})");

  const std::string before = read_file(project / u8(project_file_name));
  type_into(control<QLineEdit>(view, "photo_major_class"), "工事写真");
  auto* message = control<QLabel>(view, "photo_major_class_message");
  EXPECT_FALSE(message->isHidden());
  EXPECT_EQ(text(message->text()), "写真-大分類は 工事、測量、調査、地質、広報、設計、その他 のどれかにしてください。");
  EXPECT_EQ(read_file(project / u8(project_file_name)), before);
  type_into(control<QLineEdit>(view, "photo_major_class"), "工事");  // what the project gives: nothing stored

  std::map<std::string, std::string> first;
  const XmlLeaves leaves = delivered_leaves();
  ASSERT_FALSE(leaves.photos.empty());
  for (const auto& [name, value] : leaves.photos.at(0)) first[name] = value;
  EXPECT_EQ(first["写真区分"], "品質管理写真");
  EXPECT_EQ(first["工種"], "基礎工");
  EXPECT_EQ(first["撮影箇所"], "No.12+5.0");
  EXPECT_EQ(project_object()["写真情報"]["01_基礎/01_掘削/a.jpg"].dump(),
            R"({"写真区分":"品質管理写真","撮影箇所":"No.12+5.0","工種":"基礎工"})");
}

// 台帳記事 and 台帳の回転 are the ledger's alone: written through the one writer, kept by the
// other fields' edits, never in PHOTO.XML, and the photo file is never touched.
TEST_F(PhotoViewTest, TheLedgersNoteAndTurnAreStoredAndTheDeliveryIgnoresThem) {
  PhotoView& view = opened();
  ASSERT_TRUE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  wait_until([&view] { return !view.details_pending(); });
  const std::string photo_bytes = read_file(project / u8("01_基礎/01_掘削/a.jpg"));
  auto* note = control<QLineEdit>(view, "photo_ledger_note");
  type_into(note, "北側から撮影");
  ASSERT_TRUE(view.turn_photo("01_基礎/01_掘削/a.jpg", 270));
  ASSERT_TRUE(view.turn_photo("01_基礎/01_掘削/a.jpg", 270));
  type_into(control<QLineEdit>(view, "photo_title"), "北側の配筋");
  EXPECT_EQ(project_object()["写真情報"]["01_基礎/01_掘削/a.jpg"].dump(),
            R"({"台帳記事":"北側から撮影","台帳の回転":180,"写真タイトル":"北側の配筋"})");
  EXPECT_EQ(text(note->text()), "北側から撮影");

  const std::string xml = read_file(delivered_xml());
  EXPECT_EQ(xml.find("北側から撮影"), std::string::npos);
  EXPECT_EQ(read_file(project / u8("01_基礎/01_掘削/a.jpg")), photo_bytes);
}

// The page and the blackboard come from workers; a quick second choice is what the pane shows,
// whatever the first one's worker still delivers.
TEST_F(PhotoViewTest, APhotoChosenMeanwhileWinsOverTheOneBefore) {
  PhotoView& view = opened();
  ASSERT_TRUE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  ASSERT_TRUE(view.select_photo("01_基礎/02_配筋/b.jpg"));
  EXPECT_TRUE(view.details_pending());
  EXPECT_FALSE(control<QLineEdit>(view, "photo_title")->isEnabled());  // no values of the photo before
  ASSERT_TRUE(wait_until([&view] { return !view.details_pending(); }));
  EXPECT_EQ(view.selected_photo(), "01_基礎/02_配筋/b.jpg");
  EXPECT_EQ(text(control<QLineEdit>(view, "photo_title")->text()), "配筋");
  EXPECT_FALSE(control<QLabel>(view, "photo_page")->pixmap().isNull());
}

// The view shows what the main window holds as it stands: another folder chosen there, or an
// entry typed there.
TEST_F(PhotoViewTest, FollowsTheMainWindowsFolderAndEntries) {
  PhotoView& view = opened();
  ASSERT_TRUE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  ASSERT_TRUE(wait_until([&view] { return !view.details_pending(); }));
  auto* fields = control<QTableWidget>(view, "photo_fields");
  const auto field = [fields](const std::string& name) {
    for (int r = 0; r < fields->rowCount(); ++r)
      if (text(fields->item(r, 0)->text()) == name)
        return text(fields->item(r, 1)->text()) + " / " + text(fields->item(r, 2)->text());
    return std::string("(none)");
  };
  ui().kouji_kasyo_entry->setText(qs("北区一丁目"));
  ASSERT_TRUE(wait_until([&] { return field("撮影箇所") == "北区一丁目 / 工事情報"; })) << field("撮影箇所");

  // A work type's title page shows the entries.
  auto* work_types = control<QTreeWidget>(view, "photo_tree");
  work_types->setCurrentItem(work_types->topLevelItem(0)->child(0));
  work_types->setCurrentItem(work_types->topLevelItem(0));
  ASSERT_TRUE(wait_until([&view] { return !view.details_pending(); }));
  auto* page = control<QLabel>(view, "photo_page");
  const QImage title_page = page->pixmap().toImage();
  ui().sekousya_entry->setText(qs("北建設株式会社"));
  EXPECT_TRUE(wait_until([&] { return !view.details_pending() && page->pixmap().toImage() != title_page; }));

  const fs::path other = dir.mkdir("別現場");
  make_delivery_photo(other / u8("05_舗装/d.jpg"), shaded(4));
  choose(other);
  EXPECT_EQ(window_->findChildren<PhotoView*>().size(), 1);
  EXPECT_EQ(text(view.windowTitle()), "写真一覧 - 別現場");
  auto* tree = control<QTreeWidget>(view, "photo_tree");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(text(tree->topLevelItem(0)->text(0)), "舗装 (1)");
}

// A photo gone from the folder leaves the view on a reload; its entry stays in the project file
// and the findings say so, as the delivery's do.
TEST_F(PhotoViewTest, AVanishedPhotoLeavesTheViewAndItsEntryIsKeptAndReported) {
  PhotoView& view = opened();
  fs::remove(project / u8("02_躯体/c.jpg"));
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(&view, &f5);
  ASSERT_TRUE(wait_until([&view] { return !view.findings_running(); }));
  EXPECT_FALSE(view.select_photo("02_躯体/c.jpg"));
  EXPECT_EQ(control<QTreeWidget>(view, "photo_tree")->topLevelItemCount(), 1);
  EXPECT_EQ(project_object()["写真情報"].dump(), R"({"02_躯体/c.jpg":{"除外":true}})");
  auto* list = control<QListWidget>(view, "photo_findings");
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(text(list->item(i)->text()));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "警告: 工事写真台帳情報.txt [写真情報] 「02_躯体/c.jpg」の写真がありません。項目は残してあります。"),
            lines.end())
      << ::testing::PrintToString(lines);
}

// The page opens fitted to the pane's width; a percentage draws it at that share of 96 dpi, for a
// work type's title page as for a photo's page.
TEST_F(PhotoViewTest, ThePageFitsThePaneUntilAZoomIsChosen) {
  PhotoView& view = opened();
  view.show();
  auto* page = control<QLabel>(view, "photo_page");
  auto* pane = page->parentWidget()->parentWidget();  // the scroll area around the page
  ASSERT_TRUE(wait_until([&] {
    return !view.details_pending() && !page->pixmap().isNull() && page->pixmap().width() <= pane->width() &&
           page->pixmap().width() > pane->width() * 8 / 10;
  })) << page->pixmap().width() << " in " << pane->width();

  auto* zoom = control<QComboBox>(view, "photo_page_zoom");
  EXPECT_EQ(text(zoom->itemText(0)), "幅に合わせる");
  zoom->setCurrentIndex(zoom->findText(qs("100%")));
  ASSERT_TRUE(wait_until([&] { return !view.details_pending() && page->pixmap().width() == 794; }))
      << page->pixmap().width();  // A4's 210 mm at 96 dpi
  ASSERT_TRUE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  zoom->setCurrentIndex(zoom->findText(qs("50%")));
  EXPECT_TRUE(wait_until([&] { return !view.details_pending() && page->pixmap().width() == 397; }))
      << page->pixmap().width();
}

// The view's size and its panes' sizes go into the settings record under "写真一覧" as they
// change, are written with the record's next write, and size the view opened again.
TEST_F(PhotoViewTest, ItsSizesAreKeptInTheSettingsRecord) {
  PhotoView& view = opened();
  view.resize(1000, 650);
  auto* panes = control<QSplitter>(view, "photo_view_splitter");
  const QList<int> sizes = panes->sizes();
  window_->save_data();  // while the view is still open
  const ordered_json kept = read_json_object(settings_path())["写真一覧"];
  EXPECT_EQ(kept["width"], 1000);
  EXPECT_EQ(kept["height"], 650);
  ASSERT_EQ(kept["panes"].size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kept["panes"][static_cast<std::size_t>(i)], sizes[i]);

  view.close();
  wait_until([this] { return window_->findChild<PhotoView*>("photo_view") == nullptr; });
  MainWindow::find_menu_entry(ui().menu_tool, qs("写真一覧…"))->trigger();
  auto* again = window_->findChild<PhotoView*>("photo_view");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->size(), QSize(1000, 650));
  wait_until([again] { return !again->findings_running(); });
}

// After the window's own renaming the view shows the new names and its edits go to them; an
// edit of a photo gone meanwhile is refused; a reload that leaves no photo shows the empty view.
TEST_F(PhotoViewTest, TheViewFollowsTheFolderThroughARenameAndAnEmptyReload) {
  PhotoView& view = opened();
  ASSERT_TRUE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  wait_until([&view] { return !view.details_pending(); });
  run_entry(ui().menu_tool, "ファイル名に撮影日時を付加");
  ASSERT_TRUE(wait_until([&view] { return !view.findings_running(); }));
  EXPECT_FALSE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  const std::vector<std::string> renamed = names_in(project / u8("01_基礎/01_掘削"));
  ASSERT_EQ(renamed.size(), 1u);
  ASSERT_NE(renamed[0], "a.jpg");
  const std::string relative = "01_基礎/01_掘削/" + renamed[0];
  ASSERT_TRUE(view.select_photo(relative));
  wait_until([&view] { return !view.details_pending(); });
  control<QCheckBox>(view, "photo_representative")->click();
  const ordered_json entries = project_object()["写真情報"];
  EXPECT_EQ(entries[relative].dump(), R"({"代表写真":true})") << entries.dump();
  EXPECT_FALSE(entries.contains("01_基礎/01_掘削/a.jpg")) << entries.dump();

  // Gone before the edit: refused with the reason, nothing written.
  fs::remove(project / u8(relative));
  const std::string before = read_file(project / u8(project_file_name));
  control<QCheckBox>(view, "photo_submission")->click();
  EXPECT_EQ(text(control<QLabel>(view, "photo_save_message")->text()),
            "「" + relative + "」の写真が見つからないため、保存しませんでした。再読み込みしてください。");
  EXPECT_EQ(read_file(project / u8(project_file_name)), before);

  // No photo left: the view empties, and an edit or the main window's entries touch nothing.
  fs::remove_all(project / u8("01_基礎"));
  fs::remove_all(project / u8("02_躯体"));
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(&view, &f5);
  ASSERT_TRUE(wait_until([&view] { return !view.findings_running(); }));
  EXPECT_EQ(control<QTreeWidget>(view, "photo_tree")->topLevelItemCount(), 0);
  control<QCheckBox>(view, "photo_representative")->click();
  ui().kouji_kasyo_entry->setText(qs("北区"));
  bool settled = false;  // past the view's wait for typing to settle
  QTimer::singleShot(600, [&settled] { settled = true; });
  wait_until([&settled] { return settled; });
  EXPECT_EQ(read_file(project / u8(project_file_name)), before);
}
