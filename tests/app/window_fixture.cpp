/*
 * Drives a real MainWindow from a test without a user: dialogs are answered from queues, a ledger
 * job can be held at a gate, and clicks and keys are sent to the controls. A test calls window()
 * first, since the controls and the waiting helpers use the window it makes. The job reports from
 * a worker while the test thread runs the event loop in wait_until, so a test that blocks without
 * processing events would not see the job end. The destructor lets a held job finish before it
 * destroys the window.
 */
#include "window_fixture.h"

#include <chrono>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QThread>

#include "app/app_paths.h"
#include "platform/path_text.h"
#include "project/project_file.h"

// test_app's main comes from gtest_main, so the application is made on first use.
void ensure_application() {
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
  // static and outlast this call.
  static int argc = 1;
  static char name[] = "test_app";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string text(const QString& q) { return q.toStdString(); }
std::string text(const std::filesystem::path& path) { return utf8_of(path); }

std::string chooser_text(const std::filesystem::path& path) { return generic_utf8_of(path); }

// The start folder is recorded before the script is looked at, so a cancelled choice is recorded
// too. An empty queue returns a null string, which reads as a cancel.
QString ScriptedPlatform::choose_folder(QWidget*, const QString& start_dir) {
  chooser_starts.push_back(start_dir);
  if (folders.empty()) return {};
  QString next = folders.front();
  folders.pop_front();
  return next;
}

QString ScriptedPlatform::choose_file(QWidget*, const QString& title, const QString& start_dir,
                                     const QString& filter) {
  file_choosers.push_back({text(title), text(start_dir), text(filter)});
  if (files.empty()) return {};
  QString next = files.front();
  files.pop_front();
  return next;
}

void ScriptedPlatform::show_info(QWidget*, const QString& title, const QString& t) {
  dialogs.push_back({"info", text(title), text(t)});
}
void ScriptedPlatform::show_warning(QWidget*, const QString& title, const QString& t) {
  dialogs.push_back({"warning", text(title), text(t)});
}
void ScriptedPlatform::show_error(QWidget*, const QString& title, const QString& t) {
  dialogs.push_back({"error", text(title), text(t)});
}
bool ScriptedPlatform::ask_yes_no(QWidget*, const QString& title, const QString& t) {
  dialogs.push_back({"question", text(title), text(t)});
  // Runs after the question is recorded and before an answer is taken, so the hook can still queue
  // the answer to this very question. With none queued the answer is yes.
  if (on_question) on_question();
  if (answers.empty()) return true;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

LedgerOutcome GatedJob::run(const LedgerRequest& request, Host& host) {
  ran_on_window_thread = QThread::currentThread() == QApplication::instance()->thread();
  LedgerOutcome outcome;
  snapshot = request.entries;
  write_project_file(request.memory_file_name, request.labels, snapshot, request.shoot_date);
  work_type = request.work_type;
  // The choice of all work types is reported to the host as an empty name; a single work type
  // keeps its own.
  outcome.kousyu_mei = work_type == all_work_types ? "" : work_type;
  host.work_type_chosen(outcome.kousyu_mei);
  for (int i = 0; i < photos; ++i) {
    // Counted before the wait: once reached is 1, the job is at or just before its first gate and
    // has sent no photo status. With two photos, one release gives "photo 1" and brings reached to
    // 2.
    ++reached;
    gate.acquire();
    // Asked only after the gate opens, so a stop requested while the job waits takes effect at the
    // next release, and that photo sends no status.
    if (host.stop_requested()) {
      outcome.end = end = End::stopped;
      break;
    }
    host.status("photo " + std::to_string(i + 1));
  }
  if (outcome.end == End::done) {
    outcome.title_page_count = 1;
    outcome.page_count = 1;
    outcome.text = request.kind == RunKind::create ? "done" : "counted";
  }
  return outcome;
}

namespace {

template <class Control>
Control* control(MainWindow& w, const char* name) {
  auto* found = w.findChild<Control*>(name);
  // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. A missing
  // control fails the test by name and leaves a null pointer.
  EXPECT_NE(found, nullptr) << name;
  return found;
}

}  // namespace

WindowControls::WindowControls(MainWindow& w)
    : menubar(w.menuBar()),
      menu_file(control<QMenu>(w, "menu_file")),
      menu_tool(control<QMenu>(w, "menu_tool")),
      btn_select(control<QPushButton>(w, "btn_select")),
      path_label(control<QLabel>(w, "path_label")),
      dropdown(control<QComboBox>(w, "dropdown")),
      info_label(control<QLabel>(w, "info_label")),
      kouji_mei_label(control<QLabel>(w, "kouji_mei_label")),
      kouji_mei_entry(control<QLineEdit>(w, "kouji_mei_entry")),
      kousyu_mei_label(control<QLabel>(w, "kousyu_mei_label")),
      kousyu_mei_entry(control<QLineEdit>(w, "kousyu_mei_entry")),
      kouji_number_label(control<QLabel>(w, "kouji_number_label")),
      kouji_number_entry(control<QLineEdit>(w, "kouji_number_entry")),
      kouji_kasyo_label(control<QLabel>(w, "kouji_kasyo_label")),
      kouji_kasyo_entry(control<QLineEdit>(w, "kouji_kasyo_entry")),
      kouki_label(control<QLabel>(w, "kouki_label")),
      kouki_entry(control<QLineEdit>(w, "kouki_entry")),
      sekousya_label(control<QLabel>(w, "sekousya_label")),
      sekousya_entry(control<QLineEdit>(w, "sekousya_entry")),
      shoot_date_check(control<QCheckBox>(w, "shoot_date_check")),
      btn_create(control<QPushButton>(w, "btn_create")),
      status_frm_bar(control<QFrame>(w, "status_frm_bar")),
      status_lbl_label(control<QLabel>(w, "status_lbl_label")) {}

WindowTest::WindowTest() : start_cwd(std::filesystem::current_path()) { ensure_application(); }

WindowTest::~WindowTest() {
  // A job still waiting at its gate must not outlive the window it reports to.
  if (gated_) gated_->gate.release(64);
  // The wait processes events, so what the worker still sends to the window is handled while it
  // finishes.
  if (window_) wait_until([this] { return !window_->worker_alive(); });
  // The controls are plain pointers into the window, so they go first.
  controls_.reset();
  window_.reset();
  std::filesystem::current_path(start_cwd);
}

MainWindow& WindowTest::window(std::shared_ptr<GatedJob> job) {
  gated_ = job;
  WindowJobs run = jobs;
  // The lambda holds its own share of the job, so the job lives as long as the window's copy of
  // the function, even if the test drops its pointer.
  if (job) run.ledger = [job](const LedgerRequest& r, Host& h) { return job->run(r, h); };
  window_ = std::make_unique<MainWindow>("photo-ledger Ver.1.0", text(settings_path()), platform, run);
  controls_ = std::make_unique<WindowControls>(*window_);
  QObject::connect(window_.get(), &MainWindow::job_ended, [this] { ++jobs_ended; });
  return *window_;
}

void WindowTest::choose(const std::filesystem::path& folder) {
  platform.folders.push_back(qs(chooser_text(folder)));  // as Qt's chooser spells it
  controls_->btn_select->click();
}

bool WindowTest::wait_until(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before the first event is processed, so one that already holds returns
  // at once. After ten seconds the failure is recorded and false returned, but the test itself
  // goes on.
  while (!done()) {
    if (timer.elapsed() > 10000) {
      ADD_FAILURE() << "timed out";
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void WindowTest::wait_for_jobs(int count) {
  // The count is a running total for the fixture, so a test waits for 1, then 2, then 3.
  wait_until([&] { return jobs_ended >= count; });
}

void WindowTest::run_entry(QMenu* menu, const char* entry) {
  QAction* action = MainWindow::find_menu_entry(menu, qs(entry));
  ASSERT_NE(action, nullptr) << entry;
  // Triggering a disabled action does nothing, and the wait below would then pass at once as if a
  // job had ended.
  ASSERT_TRUE(action->isEnabled()) << entry;
  action->trigger();
  wait_until([this] { return !window_->job_running(); });
}

void type_into(QLineEdit* line, const QString& typed) {
  line->clear();
  for (const QChar c : typed) {
    // Key code 0 is enough because the field inserts the event's text. sendEvent delivers at once,
    // so the event may live on the stack.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(line, &press);
  }
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(line, &enter);
}
