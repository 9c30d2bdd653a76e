// What a drop onto the window means.
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "app/folder_drop.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

TEST_F(WindowTest, ADropHoldsOneLocalFolderOrSaysWhyNothingHappens) {
  const fs::path folder = dir.mkdir("現場A");
  const fs::path file = dir.write("現場A/写真.jpg", "x");
  const QUrl folder_url = QUrl::fromLocalFile(qs(text(folder)));
  const QUrl with_slash = QUrl::fromLocalFile(qs(text(folder) + "/"));
  const QUrl file_url = QUrl::fromLocalFile(qs(text(file)));
  // Exactly one of the two texts is filled in each case: the folder to choose, or the reason why
  // there is none.
  struct Case {
    QList<QUrl> urls;
    std::string folder, refusal;
  };
  const std::string one_only = "フォルダを1つだけドロップしてください";
  const std::string folders_only = "ドロップできるのは工事名称フォルダだけです";
  // The number of items decides first: the same folder twice is refused for its count, as is an
  // empty drop. A single item is then refused as "not a folder" whether it is a file, a web
  // address or a path that does not exist.
  const Case cases[] = {
      {{folder_url}, chooser_text(folder), ""},  // spelled as the chooser spells it
      {{with_slash}, chooser_text(folder), ""},
      {{file_url}, "", folders_only},
      {{QUrl("https://example.com/現場A")}, "", folders_only},
      {{QUrl::fromLocalFile(qs(text(dir.path() / "無い")))}, "", folders_only},
      {{folder_url, folder_url}, "", one_only},
      {{}, "", one_only},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text(QUrl::toStringList(c.urls).join(' ')));
    const DroppedFolder dropped = dropped_folder(c.urls);
    EXPECT_EQ(text(dropped.folder), c.folder);
    EXPECT_EQ(text(dropped.refusal), c.refusal);
  }
}

namespace {

// Changing the index alone does not emit activated, which Qt keeps for choices made by the user.
void pick(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// Drops the items onto a control of the window as the desktop would.
bool drop_on(QWidget* target, const QList<QUrl>& urls) {
  // The events hold only a pointer to this data, so it has to outlive both of them. sendEvent
  // returns after the event is handled, which makes a local variable enough.
  QMimeData data;
  data.setUrls(urls);
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  // A refused enter event means that the desktop would offer no drop, so none is sent and the
  // result is false.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

TEST_F(WindowTest, DroppedFolderIsChosenAsIfPickedInTheChooser) {
  const fs::path project = dir.mkdir("写真/現場A");
  dir.mkdir("写真/現場A/01_基礎");
  dir.write("写真/現場A/工事写真台帳情報.txt", R"({"工事番号": "No.7", "施工者": "山田建設"})");

  // Once through the chooser, to see what the choice does...
  MainWindow& picked = window();
  choose(project);
  // Copied before the second window is opened, because from then on ui() means the new window and
  // the first one's fields are out of reach.
  const std::string selected = picked.state().selected_parent_dir, start = picked.state().current_init_dir,
                    memory = picked.state().memory_file_name;
  const nlohmann::ordered_json settings = picked.state().app_state;
  const std::string path_label = text(ui().path_label->text());
  const int entries = ui().dropdown->count();
  const std::string number = text(ui().kouji_number_entry->text());

  // ...and once by a drop onto a text field of a fresh window.
  MainWindow& dropped = window();
  // The recorded choosers include the one from the first half, so the drop is judged by whether
  // the number grows.
  const std::size_t choosers = platform.chooser_starts.size();
  // The trailing slash is deliberate: the paths compared below must come out as the chooser
  // spelled them, without it.
  ASSERT_TRUE(drop_on(ui().kouji_number_entry, {QUrl::fromLocalFile(qs(text(project) + "/"))}));
  EXPECT_EQ(platform.chooser_starts.size(), choosers);  // no chooser opened
  EXPECT_EQ(dropped.state().selected_parent_dir, selected);
  EXPECT_EQ(dropped.state().current_init_dir, start);
  EXPECT_EQ(dropped.state().memory_file_name, memory);
  EXPECT_EQ(dropped.state().kouji_mei, "現場A");
  EXPECT_EQ(dropped.state().app_state, settings);
  EXPECT_EQ(text(ui().path_label->text()), path_label);
  EXPECT_EQ(ui().dropdown->count(), entries);
  EXPECT_EQ(text(ui().kouji_number_entry->text()), number);  // from the project file, not the path
  EXPECT_EQ(text(ui().kouji_mei_entry->text()), "現場A");
}

TEST_F(WindowTest, DroppedFilesOrSeveralItemsOnlySaySoAndADropDuringACreateRunIsRefused) {
  const fs::path project = dir.mkdir("現場");
  dir.mkdir("現場/01_基礎");
  const fs::path photo = dir.write("現場/写真.jpg", "x");
  auto job = std::make_shared<GatedJob>();
  MainWindow& w = window(job);

  // True only means that the window accepted the event. The folder is still turned down, with the
  // reason in the status line, and the checks below show that nothing was chosen.
  EXPECT_TRUE(drop_on(ui().info_label, {QUrl::fromLocalFile(qs(text(photo)))}));
  EXPECT_EQ(text(ui().status_lbl_label->text()), "ドロップできるのは工事名称フォルダだけです");
  EXPECT_TRUE(drop_on(ui().info_label, {QUrl::fromLocalFile(qs(text(project))), QUrl::fromLocalFile(qs(text(photo)))}));
  EXPECT_EQ(text(ui().status_lbl_label->text()), "フォルダを1つだけドロップしてください");
  EXPECT_EQ(w.state().selected_parent_dir, "");
  EXPECT_EQ(ui().dropdown->count(), 0);

  choose(project);
  pick(ui().dropdown, 1);
  // A job passes the gate twice, so two releases let the one started by the list run to its end.
  job->gate.release(2);
  wait_for_jobs(1);
  ui().btn_create->click();  // a create run holds the select button
  // The first job accounts for two arrivals, so the third is the create run, now waiting at its
  // first gate.
  wait_until([&] { return job->reached == 3; });
  // Lets the window handle what the job has queued for it before the drop is tried.
  QCoreApplication::processEvents();
  const fs::path other = dir.mkdir("他の現場");
  // During a create run the event itself is not accepted, unlike the refusals above, which take
  // the drop and explain it.
  EXPECT_FALSE(drop_on(ui().kouji_number_entry, {QUrl::fromLocalFile(qs(text(other)))}));
  EXPECT_EQ(w.state().selected_parent_dir, chooser_text(project));
  // Opens both gates of the create run so that it can end before the test does.
  job->gate.release(2);
  wait_for_jobs(2);
}

TEST_F(WindowTest, AFolderNamedOnTheCommandLineIsChosenAsADroppedOneAndAFileOnlySaysSo) {
  const fs::path project = dir.mkdir("写真/現場A");
  dir.mkdir("写真/現場A/01_基礎");
  const fs::path photo = dir.write("写真/現場A/01_基礎/写真.jpg", "x");

  // The refusal and the choice each get a window of their own, so the second cannot profit from
  // anything the first left behind.
  MainWindow& refused = window();
  refused.choose_given_folder(qs(text(photo)));
  EXPECT_EQ(text(ui().status_lbl_label->text()), "ドロップできるのは工事名称フォルダだけです");
  EXPECT_EQ(refused.state().selected_parent_dir, "");

  MainWindow& given = window();
  // The name is the last part of the path, which a trailing slash must not turn into an empty one.
  given.choose_given_folder(qs(text(project) + "/"));
  EXPECT_EQ(given.state().kouji_mei, "現場A");
  EXPECT_EQ(text(ui().kouji_mei_entry->text()), "現場A");
  EXPECT_TRUE(platform.chooser_starts.empty());  // no chooser opened
}
