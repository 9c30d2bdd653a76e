// Ledger jobs started from the window: the worker, the controls during a job, stop requests.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

#include "platform/folder_lock.h"
#include "project/project_file.h"
#include "rendered_pixels.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// The colour the button shows on screen, not the one its palette suggests.
QColor button_colour(QPushButton* button) { return rendered_left_background(button); }

// setCurrentIndex does not emit activated, which Qt keeps for a user's pick, so the signal has to
// be sent as well.
void pick(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// Types into the list's field as the keyboard would, then presses Return.
void type_and_return(QComboBox* list, const QString& typed) {
  list->lineEdit()->clear();
  for (QChar c : typed) {
    // The field inserts the event's text and needs no key code, which is how Japanese characters
    // can be typed here too.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(list->lineEdit(), &press);
  }
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(list->lineEdit(), &enter);
}

}  // namespace

TEST_F(WindowTest, ListChoiceStartsACountRunThatFillsTheInfoLine) {
  const fs::path project = dir.mkdir("現場");
  for (const char* photo : {"01_基礎/a.jpg", "01_基礎/b.JPG", "01_基礎/c.jpeg", "01_基礎/d.jpg",
                            "02_躯体/e.heic", "02_躯体/f.jpg", "02_躯体/メモ.txt"})
    dir.write(std::string("現場/") + photo, "x");
  MainWindow& w = window();
  choose(project);
  ui().kouji_number_entry->setText("No.7");
  pick(ui().dropdown, 0);  // [一括作成]
  wait_for_jobs(1);

  EXPECT_EQ(text(ui().info_label->text()),
            "総ページ数: 5 ページ (表紙ページ数: 2 ページ / 中ページ数: 3 ページ) / 総ファイル数 6 件\n\n");
  EXPECT_EQ(w.state().title_page_count, 2);
  EXPECT_EQ(w.state().page_count, 3);
  EXPECT_EQ(text(ui().kousyu_mei_entry->text()), "");
  EXPECT_TRUE(ui().btn_create->isEnabled());
  EXPECT_EQ(text(ui().btn_create->text()), "工事写真台帳を作成");
  EXPECT_EQ(button_colour(ui().btn_create), QColor("#ADD8E6"));
  EXPECT_FALSE(w.state().is_running);
  const ProjectData stored = read_project_file(project / u8("工事写真台帳情報.txt"));
  EXPECT_EQ(stored.entries.kouji_number, "No.7");

  // A work type of its own: the 工種 field takes its display name; the list now takes typing.
  pick(ui().dropdown, 1);
  wait_for_jobs(2);
  EXPECT_TRUE(ui().dropdown->isEditable());
  EXPECT_EQ(text(ui().kousyu_mei_entry->text()), text(ui().dropdown->itemText(1)).substr(3));
  EXPECT_TRUE(ui().kousyu_mei_entry->isReadOnly());

  // Another folder: the counts were this one's.
  choose(dir.mkdir("別現場"));
  EXPECT_EQ(text(ui().info_label->text()), "");
}

TEST_F(WindowTest, CreateRunRunsOnTheWorkerAndHoldsTheInputsUntilItEnds) {
  const fs::path project = dir.mkdir("現場");
  dir.mkdir("現場/01_基礎");
  auto job = std::make_shared<GatedJob>();
  MainWindow& w = window(job);
  choose(project);
  pick(ui().dropdown, 1);
  // Permits given ahead let the count run pass its gate without the test having to follow each
  // photo.
  job->gate.release(2);
  wait_for_jobs(1);
  EXPECT_EQ(job->work_type, "01_基礎");

  // Safe to write from here because no job is running. Without the reset, the wait for 1 below
  // would never be met, as the count run has already moved the counter on.
  job->reached = 0;
  ui().kouji_kasyo_entry->setText("北区");
  ui().btn_create->click();
  // Checked before any event is handled: the click itself marks the job as running, not the
  // worker.
  EXPECT_TRUE(w.state().is_running);
  wait_until([&] { return job->reached == 1; });
  QCoreApplication::processEvents();

  // The job reads the copy of the fields handed to it at the start, since widgets may be used only
  // on the window's thread.
  EXPECT_FALSE(job->ran_on_window_thread);
  EXPECT_EQ(job->snapshot.kouji_kasyo, "北区");
  EXPECT_EQ(job->snapshot.kousyu_mei, "01_基礎");  // the field before this job refreshed it
  EXPECT_EQ(text(ui().btn_create->text()), "集計を停止");
  EXPECT_EQ(button_colour(ui().btn_create), QColor("#FF6347"));
  // This button must stay usable, as it is now the way to ask for a stop. The date check box stays
  // open too, while the other inputs are locked.
  EXPECT_TRUE(ui().btn_create->isEnabled());
  EXPECT_TRUE(ui().shoot_date_check->isEnabled());
  for (QWidget* input : std::initializer_list<QWidget*>{ui().btn_select, ui().dropdown, ui().kouji_number_entry,
                                                        ui().kouji_kasyo_entry, ui().kouki_entry, ui().sekousya_entry})
    EXPECT_FALSE(input->isEnabled());

  // A second press while the job runs is only a stop request.
  ui().btn_create->click();
  EXPECT_TRUE(w.state().abort_requested);
  // Withdrawn while the job still waits at its gate, so it never sees the request and asks no
  // question. Left set, it would bring up the stop dialog after the release.
  w.state().abort_requested = false;

  job->gate.release(2);
  wait_for_jobs(2);
  ASSERT_FALSE(platform.dialogs.empty());
  EXPECT_EQ(platform.dialogs.back().title, "完了");
  EXPECT_EQ(text(ui().status_lbl_label->text()), "photo 2");
  EXPECT_EQ(text(ui().btn_create->text()), "工事写真台帳を作成");
  EXPECT_EQ(button_colour(ui().btn_create), QColor("#ADD8E6"));
  for (QWidget* input : std::initializer_list<QWidget*>{ui().btn_select, ui().dropdown, ui().kouji_number_entry,
                                                        ui().kouji_kasyo_entry, ui().kouki_entry, ui().sekousya_entry})
    EXPECT_TRUE(input->isEnabled());
  EXPECT_FALSE(w.state().is_running);
}

TEST_F(WindowTest, StopRequestAnsweredNoGoesOnAndYesEndsTheJob) {
  const fs::path project = dir.mkdir("現場");
  auto job = std::make_shared<GatedJob>();
  job->photos = 3;
  MainWindow& w = window(job);
  choose(project);
  platform.answers = {false, true};
  pick(ui().dropdown, 0);
  wait_until([&] { return job->reached == 1; });

  pick(ui().dropdown, 0);  // a choice in the list during a count run: a stop request
  EXPECT_TRUE(w.state().abort_requested);
  job->gate.release();
  wait_until([&] { return job->reached == 2; });
  ASSERT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(platform.dialogs[0].title, "中断確認");
  EXPECT_EQ(platform.dialogs[0].text, "集計を中止しますか？");
  EXPECT_FALSE(w.state().abort_requested);
  EXPECT_TRUE(w.state().is_running);

  ui().btn_create->click();
  job->gate.release();
  wait_for_jobs(1);
  EXPECT_EQ(platform.dialogs.size(), 2u);  // no further dialog after "yes"
  EXPECT_EQ(job->end, End::stopped);
  EXPECT_EQ(job->reached, 2);
  EXPECT_FALSE(w.state().is_running);
  EXPECT_FALSE(w.state().abort_requested);
  EXPECT_TRUE(ui().btn_create->isEnabled());
}

// While another program holds the project file, the run says so in the status bar, its button
// is already 集計を停止, and a press there (answered yes) ends the wait with nothing written.
TEST_F(WindowTest, AWaitForTheProjectFileIsToldAndTheStopButtonEndsIt) {
  const fs::path project = dir.mkdir("現場");
  dir.write("現場/01_基礎/a.jpg", "x");
  const std::string content = R"({"工事番号": "R6-1"})";
  const fs::path file = dir.write("現場/工事写真台帳情報.txt", content);
  MainWindow& w = window();
  choose(project);
  const std::optional<FileLock> held = FileLock::try_lock(project_file_lock(file));
  ASSERT_TRUE(held);
  pick(ui().dropdown, 0);
  ASSERT_TRUE(wait_until([&] { return text(ui().status_lbl_label->text()) == project_file_waiting_text; }));
  EXPECT_EQ(text(ui().btn_create->text()), "集計を停止");
  EXPECT_TRUE(ui().btn_create->isEnabled());

  platform.answers = {true};
  ui().btn_create->click();
  wait_for_jobs(1);
  EXPECT_EQ(platform.dialogs, (std::vector<ScriptedPlatform::Dialog>{{"question", "中断確認", "集計を中止しますか？"}}));
  EXPECT_EQ(read_file(file), content);
  EXPECT_FALSE(w.state().is_running);
  EXPECT_EQ(text(ui().info_label->text()), "");
}

TEST_F(WindowTest, FolderChoiceDuringACountRunLeavesTheRunGoing) {
  const fs::path first = dir.mkdir("現場1");
  const fs::path second = dir.mkdir("現場2");
  // One work type in the second project, so the list ends up with two entries: the one for all
  // work types and this one.
  dir.mkdir("現場2/01_土工");
  auto job = std::make_shared<GatedJob>();
  MainWindow& w = window(job);
  choose(first);
  pick(ui().dropdown, 0);
  wait_until([&] { return job->reached == 1; });
  choose(second);
  // The new folder is taken at once, but creating waits until the old count run has ended.
  EXPECT_FALSE(ui().btn_create->isEnabled());
  EXPECT_TRUE(w.state().is_running);
  job->gate.release(2);
  wait_for_jobs(1);
  EXPECT_TRUE(ui().btn_create->isEnabled());
  EXPECT_EQ(ui().dropdown->count(), 2);
}

TEST_F(WindowTest, TypedWorkTypeStartsNoCountRunAndTheCreateRunTakesItAsTyped) {
  const fs::path project = dir.mkdir("現場");
  dir.mkdir("現場/01_基礎");
  dir.mkdir("現場/02_躯体");
  auto job = std::make_shared<GatedJob>();
  job->photos = 1;  // a job that started would wait at its gate, still running
  MainWindow& w = window(job);
  choose(project);
  pick(ui().dropdown, 0);
  job->gate.release();
  wait_for_jobs(1);
  ASSERT_TRUE(ui().dropdown->isEditable());
  w.show();
  QApplication::setActiveWindow(&w);
  ui().dropdown->setFocus();

  // Neither a prefix of an entry nor an entry's full name typed in is a pick of that entry.
  for (const char* typed : {"0", "02_躯体"}) {
    SCOPED_TRACE(typed);
    type_and_return(ui().dropdown, qs(typed));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.state().is_running);
    EXPECT_EQ(w.dropdown_text(), typed);
  }
  type_and_return(ui().dropdown, qs("0"));
  ui().btn_create->click();
  job->gate.release();
  wait_for_jobs(2);
  EXPECT_EQ(job->work_type, "0");
  EXPECT_EQ(job->end, End::done);
}

// A typed work type that is a path starts no job: photos from outside would enter the ledger.
TEST_F(WindowTest, TypedWorkTypeWithASeparatorOrDotsStartsNoJobAndSaysWhy) {
  const fs::path project = dir.mkdir("現場");
  dir.mkdir("現場/01_基礎");
  // This folder exists beside the project, so ../外 leads somewhere real and is refused for its
  // form, not for being absent.
  dir.mkdir("外");
  auto job = std::make_shared<GatedJob>();
  job->photos = 1;
  MainWindow& w = window(job);
  choose(project);
  pick(ui().dropdown, 0);
  job->gate.release();
  wait_for_jobs(1);
  w.show();
  QApplication::setActiveWindow(&w);
  ui().dropdown->setFocus();

  // These go to a neighbour, the parent, the project itself, back to the project through a
  // subfolder, and to an absolute path.
  for (const char* typed : {"../外", "..", ".", "01_基礎/..", "/tmp"}) {
    SCOPED_TRACE(typed);
    platform.dialogs.clear();
    type_and_return(ui().dropdown, qs(typed));
    ui().btn_create->click();
    QCoreApplication::processEvents();
    // A job that had started would be waiting at its gate for its one photo, and this would still
    // be true.
    EXPECT_FALSE(w.state().is_running);
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].kind, "error");
    EXPECT_EQ(platform.dialogs[0].title, "エラー");
    EXPECT_EQ(platform.dialogs[0].text, std::string("工種にはフォルダの名前だけを入力してください: ") + typed);
  }
  // Only the count run has ended. The button stays enabled, so the user can correct the name and
  // try again.
  EXPECT_EQ(jobs_ended, 1);
  EXPECT_TRUE(ui().btn_create->isEnabled());
}
