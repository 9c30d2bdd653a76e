#pragma once
// The main window on Qt's offscreen platform, with the desktop scripted and a scratch folder
// for the settings file and the project folders.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <QString>

#include "app/main_window.h"
#include "app/platform.h"
#include "support/temp_dir.h"

// Answers the window's dialogs from a script and records what was shown.
class ScriptedPlatform final : public Platform {
 public:
  struct Dialog {
    std::string kind, title, text;
    bool operator==(const Dialog&) const = default;
  };
  struct FileChooser {
    std::string title, start_dir, filter;
  };
  std::deque<QString> folders;  // next folder chooser results; "" cancels
  std::deque<QString> files;    // next file chooser results; "" (or none left) cancels
  std::deque<bool> answers;     // next yes/no answers
  std::function<void()> on_question;  // runs when a yes/no question is asked
  std::vector<QString> chooser_starts;
  std::vector<FileChooser> file_choosers;
  std::vector<Dialog> dialogs;
  std::vector<QString> opened;
  std::vector<QString> shown;  // files shown in the file manager

  QString choose_folder(QWidget*, const QString& start_dir) override;
  QString choose_file(QWidget*, const QString& title, const QString& start_dir,
                      const QString& filter) override;
  void show_info(QWidget*, const QString& title, const QString& text) override;
  void show_warning(QWidget*, const QString& title, const QString& text) override;
  void show_error(QWidget*, const QString& title, const QString& text) override;
  bool ask_yes_no(QWidget*, const QString& title, const QString& text) override;
  void open_file(const QString& path) override { opened.push_back(path); }
  void show_in_file_manager(const QString& path) override { shown.push_back(path); }
};

// A counting gate: acquire waits until a release lets one through. Not std::counting_semaphore:
// MinGW's libstdc++ 12 notifies its waiter without taking the waiter's lock, so a release that
// falls between the waiter's check and its wait is lost, and so is every later one (they find
// the count positive and notify nobody): the job stops at its gate for good.
class Gate {
 public:
  void release(int count = 1) {
    {
      const std::lock_guard lock(mutex_);
      open_ += count;
    }
    opened_.notify_all();
  }
  void acquire() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return open_ > 0; });
    --open_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  int open_ = 0;  // guarded by mutex_
};

// A job that calls its host in the job's order and, before each photo, waits until the test
// lets it go on, so the test can act while the job runs.
struct GatedJob {
  int photos = 2;
  std::atomic<int> reached{0};             // photos that have arrived at their gate
  Gate gate;
  std::atomic<bool> ran_on_window_thread{false};
  EntrySnapshot snapshot;
  std::string work_type;
  End end = End::done;

  LedgerOutcome run(const LedgerRequest& request, Host& host);
};

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

// The window's controls, found by their object names as a user's accessibility tools would.
struct WindowControls {
  explicit WindowControls(MainWindow& w);

  QMenuBar* menubar;
  QMenu* menu_file;
  QMenu* menu_tool;
  QPushButton* btn_select;
  QLabel* path_label;
  QComboBox* dropdown;
  QLabel* info_label;
  QLabel* kouji_mei_label;
  QLineEdit* kouji_mei_entry;
  QLabel* kousyu_mei_label;
  QLineEdit* kousyu_mei_entry;
  QLabel* kouji_number_label;
  QLineEdit* kouji_number_entry;
  QLabel* kouji_kasyo_label;
  QLineEdit* kouji_kasyo_entry;
  QLabel* kouki_label;
  QLineEdit* kouki_entry;
  QLabel* sekousya_label;
  QLineEdit* sekousya_entry;
  QCheckBox* shoot_date_check;
  QPushButton* btn_create;
  QFrame* status_frm_bar;
  QLabel* status_lbl_label;
};

class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  // A window whose jobs are `jobs`, its ledger job the gated one when one is given.
  MainWindow& window(std::shared_ptr<GatedJob> job = nullptr);
  // The controls of that window.
  WindowControls& ui() const { return *controls_; }
  std::filesystem::path settings_path() const { return dir.path() / u8("工事写真台帳設定.txt"); }
  // Chooses the folder through the select button.
  void choose(const std::filesystem::path& folder);
  // Processes events until the predicate holds; fails the test after a few seconds.
  bool wait_until(const std::function<bool()>& done);
  // Waits until `count` jobs of this window have ended.
  void wait_for_jobs(int count);
  // Triggers the menu entry and waits until the job it started has ended and shown its end.
  void run_entry(QMenu* menu, const char* entry);

  TempDir dir;
  ScriptedPlatform platform;
  WindowJobs jobs;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<WindowControls> controls_;  // of window_
  int jobs_ended = 0;
  std::shared_ptr<GatedJob> gated_;
  std::filesystem::path start_cwd;
};

QString qs(const std::string& utf8);
// Makes the test program's one QApplication unless it is there already.
void ensure_application();
std::string text(const QString& q);
std::string text(const std::filesystem::path& path);
// A path as Qt's folder chooser spells it, and so the start folder the window keeps: "/"
// between the names on every system.
std::string chooser_text(const std::filesystem::path& path);
class QLineEdit;
// Types into the field as a user does, key by key, and leaves it with Return.
void type_into(QLineEdit* line, const QString& typed);
