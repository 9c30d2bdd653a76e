// The photo view's scenes for a look under Xvfb (scripts/photo_view_scenes.sh): the whole screen
// grabbed after each step, as OUTDIR/PREFIX_{scene}.png.
//   bench_photo_view_scenes PROJECT OTHER_PROJECT OUTDIR PREFIX
#include <cstdio>
#include <deque>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QItemSelection>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "app/main_window.h"
#include "app/photo_view.h"
#include "app/platform.h"
#include "app/ui_font.h"

namespace {

// Handles events in slices of up to 5 ms instead of sleeping, so the windows go on painting and
// timers go on firing until the grab.
void pause(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Tests `done` before it handles any event, so a condition that already holds returns at once.
// Running out of time is not reported: the caller goes on and the next scene shows whatever state
// was reached.
template <class Done>
void wait_for(Done done, int limit_ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < limit_ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Set by main before the first scene. They are globals because `shoot` is also called from the
// platform's question and from a timer, not just from main's own steps.
std::string out_dir, prefix;

// The 400 ms let the last step be painted. Window id 0 means the whole screen, so menus and
// message boxes are in the picture too. A failed save is printed as FAILED and the run goes on.
void shoot(const char* scene) {
  pause(400);
  const QString path = QString::fromStdString(out_dir + "/" + prefix + "_" + scene + ".png");
  const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path, "PNG");
  std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
}

// The chooser gives the folders in turn; a question is shown as the desktop shows it, grabbed,
// and answered いいえ.
class ScenePlatform final : public Platform {
 public:
  std::deque<QString> folders;
  QString choose_folder(QWidget*, const QString&) override {
    // The last folder stays in the queue: with A and B the first call gives A, and the second and
    // later ones give B. The queue must be filled before the first call, since `front` needs an
    // element.
    const QString next = folders.front();
    if (folders.size() > 1) folders.pop_front();
    return next;
  }
  QString choose_file(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  void show_info(QWidget*, const QString&, const QString&) override {}
  void show_warning(QWidget*, const QString&, const QString&) override {}
  void show_error(QWidget*, const QString& title, const QString& text) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
  }
  // The box is shown with `show`, not `exec`, so this function keeps control. `shoot` runs the
  // event loop while the box is painted, and the box goes away when the function returns. Its
  // buttons play no part in the answer. The scene name is fixed, so a second question in one run
  // would overwrite the first picture.
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText("はい");
    box.button(QMessageBox::No)->setText("いいえ");
    box.show();
    shoot("question_on_leaving_a_refused_text");
    std::printf("question: %s\n", qPrintable(text));
    return false;
  }
  void open_file(const QString&) override {}
  void show_in_file_manager(const QString&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s PROJECT OTHER_PROJECT OUTDIR PREFIX\n", argv[0]);
    return 2;
  }
  QApplication application(argc, argv);
  use_japanese_ui_font();
  out_dir = argv[3];
  prefix = argv[4];
  ScenePlatform platform;
  platform.folders = {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])};
  MainWindow window("photo-ledger", out_dir + "/" + prefix + "_settings.txt", platform);
  window.show();
  window.select_folder();
  auto* list = window.findChild<QComboBox*>("dropdown");
  list->setCurrentIndex(0);  // [一括作成]: a count run fills the info line
  // `setCurrentIndex` does not emit `activated`, which Qt keeps for a choice made by the user, so
  // the signal is emitted by hand.
  emit list->activated(0);
  // Gives the job time to start: `wait_for` looks at its condition first, and a job not yet
  // running would pass for a finished one.
  pause(100);
  wait_for([&window] { return !window.job_running(); }, 30000);
  window.raise();
  shoot("main_window_counted");

  show_photo_view(window);
  auto* view = window.findChild<PhotoView*>("photo_view");
  if (!view) return 1;
  wait_for([view] { return !view->findings_running(); }, 60000);
  auto* tabs = view->findChild<QTabWidget*>("photo_tabs");
  tabs->setCurrentIndex(1);
  view->select_photo("01_基礎工/02_配筋/IMG_0005.jpg");
  wait_for([view] { return !view->details_pending(); }, 10000);
  shoot("tree_in_ledger_order_counts_and_every_delivered_field");

  view->findChild<QCheckBox*>("photo_excluded")->click();
  wait_for([view] { return !view->details_pending() && !view->findings_running(); }, 30000);
  shoot("excluded_photo_counts_and_no_fields");
  // The second click takes the exclusion back, so the following scenes work on a photo that is
  // included again.
  view->findChild<QCheckBox*>("photo_excluded")->click();
  wait_for([view] { return !view->details_pending() && !view->findings_running(); }, 30000);

  auto* title = view->findChild<QLineEdit*>("photo_title");
  title->setFocus();
  title->setText("配筋状況①");
  // `setText` emits neither `textEdited` nor `editingFinished`, so both are sent by hand, in the
  // order typing and leaving the field would give.
  emit title->textEdited(title->text());
  emit title->editingFinished();
  shoot("refused_text_kept_with_its_reason");
  view->select_photo("01_基礎工/02_配筋/IMG_0006.jpg");
  pause(200);
  shoot("refused_text_still_there_after_no");

  auto* tree = view->findChild<QTreeWidget*>("photo_tree");
  emit title->textEdited("");
  title->setText("配筋");
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0).startsWith("躯体")) tree->setCurrentItem(tree->topLevelItem(i));
  pause(300);
  shoot("folder_node_fields_cleared");
  auto* thumbs = view->findChild<QListView*>("photo_thumbnails");
  auto* panes = view->findChild<QSplitter*>("photo_view_splitter");
  QList<int> wide = panes->sizes();
  const int total = wide[0] + wide[1] + wide[2];
  // The three sizes keep their total, so only the splitter's handles move. With sizes 200, 400 and
  // 600 the middle pane gets 1200 - 200 - 260 = 740 and the right one 260.
  panes->setSizes({wide[0], total - wide[0] - 260, 260});
  pause(300);
  thumbs->scrollToBottom();
  wait_for([view] { return !view->thumbnails_loading(); }, 10000);
  shoot("thumbnails_scrolled_wide");
  panes->setSizes({wide[0], thumbs->minimumWidth(), total - wide[0] - thumbs->minimumWidth()});
  // A fixed time rather than a wait for `thumbnails_loading`, so the picture shows how far the
  // view has got by then, finished or not.
  pause(2000);
  shoot("thumbnails_after_narrowing_within_2s");

  // 40 photos of the node selected (a click, then Shift+click) and marked 代表写真 in one action.
  tree->setCurrentItem(tree->topLevelItem(tree->topLevelItemCount() - 1));
  pause(300);
  thumbs->setCurrentIndex(thumbs->model()->index(0, 0));
  // Both ends count, so rows 0 to 39 are 40 photos; the last node needs at least that many.
  // `ClearAndSelect` replaces the single selection made by the line before.
  thumbs->selectionModel()->select(QItemSelection(thumbs->model()->index(0, 0), thumbs->model()->index(39, 0)),
                                   QItemSelectionModel::ClearAndSelect);
  wait_for([view] { return !view->details_pending(); }, 10000);
  shoot("forty_selected_editor_shows_common_values");
  // The thumbnails' menu on the selection, grabbed while it is open.
  QTimer::singleShot(600, [] {
    shoot("menu_on_the_selection");
    // Closed only after the grab. If the menu runs its own event loop, this is also what lets the
    // call that opened it return.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  // The timer is set before this call because a menu that runs its own event loop would hold main
  // here; the timer still fires inside that loop.
  QMetaObject::invokeMethod(thumbs, "customContextMenuRequested", Q_ARG(QPoint, QPoint(60, 60)));
  view->findChild<QCheckBox*>("photo_representative")->click();
  wait_for([view] { return !view->findings_running(); }, 30000);
  shoot("forty_marked_in_one_write");
  view->undo_edit();
  wait_for([view] { return !view->findings_running(); }, 30000);
  shoot("forty_undone");
  view->redo_edit();
  wait_for([view] { return !view->findings_running(); }, 30000);
  shoot("forty_redone");
  std::printf("writes of the view's edits: %zu\n", view->entry_writes());

  // The first call took the first project off the platform's queue, so this one is given
  // OTHER_PROJECT.
  window.select_folder();  // the other project: the view follows, the info line is cleared
  wait_for([view] { return !view->findings_running(); }, 30000);
  shoot("view_follows_another_folder");
  window.raise();
  shoot("another_folder_chosen_info_line_cleared");
  return 0;
}
