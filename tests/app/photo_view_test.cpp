// The photo view from the window's ツール menu: one window per main window, findings that lead
// to their photo, and the "写真情報" entry edited in place.
#include "app/photo_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include "delivery/delivery_job.h"
#include "ledger/ledger_job.h"
#include "support/recording_host.h"
#include "project/project_file.h"
#include "support/delivery_fixtures.h"
#include "support/jpeg_fixtures.h"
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
    EXPECT_EQ(report.kind, DeliveryReport::Kind::delivered) << report.failure.text;
    return request.dir / "PHOTO/PHOTO.XML";
  }
  XmlLeaves delivered_leaves() { return read_xml_leaves(delivered_xml()); }

  PhotoView& opened() {
    window();
    window_->load_data();  // as at start-up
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
  // F5, as the user presses it. Where Qt makes no native window (its offscreen platform on
  // Windows) no window is ever active, so a window's shortcut cannot fire: the button instead.
  void press_reload(PhotoView& view) {
#ifdef _WIN32
    control<QPushButton>(view, "photo_reload_button")->click();
#else
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&view, &f5);
#endif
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
  EXPECT_EQ(text(tree->topLevelItem(1)->text(0)), "躯体 (0)");  // its one photo is 除外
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
  press_reload(view);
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

// The view's sizes go into the settings file on their own, a second after a resize settles and
// when the view closes, never larger than the screen; the next run opens the view at them.
TEST_F(PhotoViewTest, ItsSizesAreWrittenOnTheirOwnFitTheScreenAndOpenTheNextRun) {
  write_file_at(settings_path(), R"({"current_init_dir": "C:/前の場所", "独自": [1, 2]})");
  PhotoView& view = opened();
  view.show();
  const QSize screen = view.screen()->availableGeometry().size();
  view.resize(screen.width() - 10, screen.height() - 50);
  const QSize set = view.size();
  const auto kept = [this] {
    const ordered_json file = read_json_object(settings_path());
    return file.contains("写真一覧") ? file["写真一覧"] : ordered_json();
  };
  ASSERT_TRUE(wait_until([&] { return !kept().is_null(); }));
  const ordered_json file = read_json_object(settings_path());
  // Only the view's member: the folder chosen since is not written, nor anything else.
  EXPECT_EQ(file["current_init_dir"], "C:/前の場所");
  EXPECT_EQ(file["独自"].dump(), "[1,2]");
  EXPECT_EQ(kept()["width"], set.width());
  EXPECT_EQ(kept()["height"], set.height());

  // Far larger than the screen: the view and what is kept fit it.
  view.resize(5000, 4000);
  ASSERT_TRUE(wait_until([&] { return kept()["width"] != set.width() || kept()["height"] != set.height(); }));
  bool settled = false;
  QTimer::singleShot(1200, [&settled] { settled = true; });
  wait_until([&settled] { return settled; });
  view.resize(set);  // the user's last size, kept at the close
  auto* panes = control<QSplitter>(view, "photo_view_splitter");
  const QList<int> sizes = panes->sizes();
  // Closed as the title bar's button closes it: the window system's close event. (QWidget::close
  // asks the native window, which Qt's offscreen platform on Windows does not make.)
  QCloseEvent by_the_user;
  QCoreApplication::sendEvent(view.windowHandle(), &by_the_user);
  ASSERT_TRUE(wait_until([this] { return window_->findChild<PhotoView*>("photo_view") == nullptr; }));
  EXPECT_EQ(kept()["width"], set.width());
  EXPECT_EQ(kept()["height"], set.height());
  ASSERT_EQ(kept()["panes"].size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kept()["panes"][static_cast<std::size_t>(i)], sizes[i]);

  // Quit and start again: the view opens as it was left.
  window_.reset();
  PhotoView& again = opened();
  again.show();
  EXPECT_EQ(again.size(), set);
  EXPECT_EQ(control<QSplitter>(again, "photo_view_splitter")->sizes(), sizes);
  EXPECT_LE(again.frameGeometry().width(), screen.width());
  EXPECT_LE(again.frameGeometry().height(), screen.height());
}

// A record of panes too narrow to use (written by hand, or on another screen) opens the view with
// every pane usable: the thumbnails in two columns at least.
TEST_F(PhotoViewTest, PanesTooNarrowInTheRecordOpenUsable) {
  write_file_at(settings_path(), R"({"写真一覧": {"width": 5000, "height": 4000, "panes": [31, 31, 30]}})");
  PhotoView& view = opened();
  view.show();
  auto* thumbs = control<QListView>(view, "photo_thumbnails");
  ASSERT_TRUE(wait_until([&] { return thumbs->isVisible(); }));
  EXPECT_GE(thumbs->viewport()->width(), 2 * thumbs->gridSize().width());
  EXPECT_LE(view.frameGeometry().width(), view.screen()->availableGeometry().width());
  EXPECT_LE(view.frameGeometry().height(), view.screen()->availableGeometry().height());
}

// 除外 ticked in the view takes the photo out of the tree's counts as out of the ledger: each work
// type's count is the one `count` gives.
TEST_F(PhotoViewTest, TheTreesCountsAreTheLedgersAfterAnExclusion) {
  PhotoView& view = opened();
  ASSERT_TRUE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  ASSERT_TRUE(wait_until([&view] { return !view.details_pending(); }));
  control<QCheckBox>(view, "photo_excluded")->click();
  auto* tree = control<QTreeWidget>(view, "photo_tree");
  EXPECT_EQ(text(tree->topLevelItem(0)->child(0)->text(0)), "掘削 (0)");
  const std::pair<const char*, const char*> work_types[] = {{"01_基礎", "基礎"}, {"02_躯体", "躯体"}};
  for (int i = 0; i < 2; ++i) {
    LedgerRequest request;
    request.project_folder = project;
    request.memory_file_name = project / u8(project_file_name);
    request.work_type = work_types[i].first;
    request.photo_entries = project_data_of(project).photo_entries;
    RecordingHost host;
    const LedgerOutcome counted = create_file_list(request, host);
    EXPECT_EQ(text(tree->topLevelItem(i)->text(0)),
              std::string(work_types[i].second) + " (" + std::to_string(counted.photo_count) + ")");
  }
}

// The 電子納品 tab lists every element PHOTO.XML gets for the photo, with the values the delivery
// writes; a 除外 photo lists none.
TEST_F(PhotoViewTest, TheDeliveryTabListsWhatPhotoXmlGets) {
  make_delivery_photo(project / u8("01_基礎/_参考図/配筋図.jpg"), shaded(7));
  PhotoView& view = opened();
  ASSERT_TRUE(view.select_photo("01_基礎/02_配筋/b.jpg"));
  ASSERT_TRUE(wait_until([&view] { return !view.details_pending(); }));
  auto* fields = control<QTableWidget>(view, "photo_fields");
  std::vector<std::pair<std::string, std::string>> shown;
  std::map<std::string, std::string> sources;
  for (int r = 0; r < fields->rowCount(); ++r) {
    std::string name = text(fields->item(r, 0)->text());
    if (const std::size_t colon = name.find(": "); colon != std::string::npos) name = name.substr(colon + 2);
    shown.emplace_back(name, text(fields->item(r, 1)->text()));
    sources[name] = text(fields->item(r, 2)->text());
  }
  const XmlLeaves leaves = delivered_leaves();
  ASSERT_EQ(leaves.photos.size(), 2u);
  EXPECT_EQ(shown, leaves.photos[1]);
  EXPECT_EQ(sources["シリアル番号"], "納品順");
  EXPECT_EQ(sources["撮影年月日"], "写真ファイル");
  EXPECT_EQ(sources["参考図タイトル"], "参考図");
  EXPECT_EQ(sources["代表写真"], "既定値");
  EXPECT_EQ(sources["工種"], "フォルダ");

  ASSERT_TRUE(view.select_photo("02_躯体/c.jpg"));
  ASSERT_TRUE(wait_until([&view] { return !view.details_pending(); }));
  ASSERT_EQ(fields->rowCount(), 1);
  EXPECT_EQ(text(fields->item(0, 0)->text()), "除外（納品しません）");
}

// A text the checks refuse stays in its field, with its reason, while the checks come and go;
// another photo is chosen only once the user agrees to drop it. A folder node empties the editor.
TEST_F(PhotoViewTest, ARefusedTextIsKeptUntilTheUserDropsIt) {
  PhotoView& view = opened();
  ASSERT_TRUE(view.select_photo("01_基礎/01_掘削/a.jpg"));
  ASSERT_TRUE(wait_until([&view] { return !view.details_pending(); }));
  auto* title = control<QLineEdit>(view, "photo_title");
  type_into(title, "配筋①");
  const std::string before = read_file(project / u8(project_file_name));
  ui().kouji_kasyo_entry->setText(qs("北区"));  // the fields and the checks run anew
  ASSERT_TRUE(wait_until([&view] { return view.findings_running(); }));
  ASSERT_TRUE(wait_until([&view] { return !view.findings_running() && !view.details_pending(); }));
  EXPECT_EQ(text(title->text()), "配筋①");
  EXPECT_FALSE(control<QLabel>(view, "photo_title_message")->isHidden());

  platform.answers = {false};
  EXPECT_FALSE(view.select_photo("01_基礎/02_配筋/b.jpg") && view.selected_photo() == "01_基礎/02_配筋/b.jpg");
  ASSERT_FALSE(platform.dialogs.empty());
  EXPECT_EQ(platform.dialogs.back().text,
            "保存できない入力があります（写真タイトル: 使えない文字「①」(U+2460)があります。）。破棄して移動しますか？");
  EXPECT_EQ(view.selected_photo(), "01_基礎/01_掘削/a.jpg");
  EXPECT_EQ(text(title->text()), "配筋①");

  platform.answers = {true};
  ASSERT_TRUE(view.select_photo("01_基礎/02_配筋/b.jpg"));
  ASSERT_TRUE(wait_until([&view] { return !view.details_pending(); }));
  EXPECT_EQ(text(title->text()), "配筋");
  EXPECT_EQ(read_file(project / u8(project_file_name)), before);

  auto* tree = control<QTreeWidget>(view, "photo_tree");
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_EQ(text(title->text()), "");
  EXPECT_FALSE(title->isEnabled());
}

// Narrowed while scrolled, the thumbnail pane lays its rows out anew: every row then in view gets
// its thumbnail within 2 s, without a turn of the wheel.
TEST_F(PhotoViewTest, RowsThatComeIntoViewGetTheirThumbnails) {
  for (int i = 0; i < 120; ++i) make_jpeg(project / u8("03_舗装/p" + std::to_string(100 + i) + ".jpg"), 320, 240);
  PhotoView& view = opened();
  view.show();
  bool shown = false;
  QTimer::singleShot(600, [&shown] { shown = true; });  // past the view's fitting to the screen
  wait_until([&shown] { return shown; });
  view.resize(1400, 700);
  auto* tree = control<QTreeWidget>(view, "photo_tree");
  tree->setCurrentItem(tree->topLevelItem(2));
  ASSERT_EQ(text(tree->currentItem()->text(0)), "舗装 (120)");
  auto* thumbs = control<QListView>(view, "photo_thumbnails");
  auto* panes = control<QSplitter>(view, "photo_view_splitter");
  const auto all_in_view_made = [&] {
    const QRect in_view = thumbs->viewport()->rect();
    int seen = 0;
    for (int row = 0; row < thumbs->model()->rowCount(); ++row) {
      const QModelIndex index = thumbs->model()->index(row, 0);
      if (!thumbs->visualRect(index).intersects(in_view)) continue;
      ++seen;
      if (!view.has_thumbnail(text(index.data(Qt::ToolTipRole).toString()))) return false;
    }
    return seen > 0;
  };
  panes->setSizes({130, 900, 370});
  thumbs->scrollToBottom();
  ASSERT_TRUE(wait_until(all_in_view_made));
  panes->setSizes({130, 420, 850});  // from four columns to two: the rows in view are others now
  QElapsedTimer waited;
  waited.start();
  bool laid_out = false;
  QTimer::singleShot(200, [&laid_out] { laid_out = true; });
  wait_until([&laid_out] { return laid_out; });
  ASSERT_TRUE(wait_until(all_in_view_made));
  EXPECT_LT(waited.elapsed(), 2000);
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

  // Windows keeps a removed file while a thumbnail, the page or a check still reads it, and
  // refuses to remove its folder.
  const auto nothing_read = [&view] {
    return !view.thumbnails_loading() && !view.details_pending() && !view.findings_running();
  };

  // Gone before the edit: refused with the reason, nothing written.
  ASSERT_TRUE(wait_until(nothing_read));
  fs::remove(project / u8(relative));
  const std::string before = read_file(project / u8(project_file_name));
  control<QCheckBox>(view, "photo_submission")->click();
  EXPECT_EQ(text(control<QLabel>(view, "photo_save_message")->text()),
            "「" + relative + "」の写真が見つからないため、保存しませんでした。再読み込みしてください。");
  EXPECT_EQ(read_file(project / u8(project_file_name)), before);

  // No photo left: the view empties, and an edit or the main window's entries touch nothing.
  ASSERT_TRUE(wait_until(nothing_read));
  fs::remove_all(project / u8("01_基礎"));
  fs::remove_all(project / u8("02_躯体"));
  press_reload(view);
  ASSERT_TRUE(wait_until([&view] { return !view.findings_running(); }));
  EXPECT_EQ(control<QTreeWidget>(view, "photo_tree")->topLevelItemCount(), 0);
  control<QCheckBox>(view, "photo_representative")->click();
  ui().kouji_kasyo_entry->setText(qs("北区"));
  bool settled = false;  // past the view's wait for typing to settle
  QTimer::singleShot(600, [&settled] { settled = true; });
  wait_until([&settled] { return settled; });
  EXPECT_EQ(read_file(project / u8(project_file_name)), before);
}
