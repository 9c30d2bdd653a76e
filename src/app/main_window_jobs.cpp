// The wiring of jobs and tools: the start of a ledger job on its worker, the job's events
// shown on the window's controls, and the folder tools of the menus.
#include "app/main_window.h"

#include <iostream>
#include <thread>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "app/platform.h"
#include "app/window_job_host.h"
#include "app/window_look.h"
#include "app/window_tool_host.h"
#include "ledger/page_plan.h"
#include "platform/interrupt_signal.h"
#include "platform/path_text.h"
#include "text/file_names.h"
#include "tools/backup_archive.h"
#include "tools/restore_archive.h"
#include "tools/shoot_date_rename.h"

namespace {

std::string s(const QString& text) { return text.toStdString(); }

}  // namespace

// On the window's thread; only stop_requested and finished may come from the worker.
class MainWindow::JobView final : public JobHost {
 public:
  explicit JobView(MainWindow& window) : w_(window) {}

  RunSetup run_started(RunKind kind) override {
    if (kind == RunKind::create) w_.set_inputs_enabled(false);
    RunSetup setup;
    setup.entries = {s(w_.kouji_number_entry->text()), s(w_.kouji_mei_entry->text()),
                     s(w_.kousyu_mei_entry->text()),   s(w_.kouji_kasyo_entry->text()),
                     s(w_.kouki_entry->text()),        s(w_.sekousya_entry->text())};
    setup.work_type = w_.dropdown_text();
    setup.shoot_date = w_.shoot_date_check->isChecked();
    return setup;
  }

  // The settings file receives them at the start of the next job.
  void settings_captured(const EntrySnapshot& entries, bool shoot_date) override {
    w_.state_.app_state["sekousya_entry"] = entries.sekousya;
    w_.state_.app_state["shoot_date_check"] = shoot_date;
  }

  // From here on a press on the create button is a stop request; its enabled state stays.
  void work_type_chosen(const std::string& kousyu_mei) override {
    w_.set_create_button(w_.btn_create->isEnabled(), stop_caption, stop_tomato);
    w_.kousyu_mei_entry->setText(q(kousyu_mei));
  }

  void pages_counted(const PageCount& count) override {
    set_label_text(w_.info_label, q(count_info_line(count.title_pages, count.pages, count.photos)));
  }

  void failure_traced(const std::string& trace) override { std::cerr << trace << '\n'; }

  void finished() override { w_.reset_button_state(true); }

  bool shoot_date_shown() override { return w_.shoot_date_check->isChecked(); }

  bool stop_requested() override { return w_.state_.abort_requested.exchange(false); }

  bool open_ledger(const std::filesystem::path& pdf) override {
    w_.platform_.open_file(q(utf8_of(pdf)));
    return true;
  }

  void status(const std::string& text) override { w_.set_status_message(text); }

  bool ask_yes_no(const std::string& title, const std::string& text) override {
    return w_.platform_.ask_yes_no(&w_, q(title), q(text));
  }

  void show_info(const std::string& title, const std::string& text) override {
    w_.platform_.show_info(&w_, q(title), q(text));
  }

  void show_error(const std::string& title, const std::string& text) override {
    w_.platform_.show_error(&w_, q(title), q(text));
  }

 private:
  MainWindow& w_;
};

bool MainWindow::takes_typed_work_type(const std::string& work_type) {
  if (work_type.empty() || is_plain_folder_name(work_type)) return true;
  platform_.show_error(this, "エラー", q("工種にはフォルダの名前だけを入力してください: " + work_type));
  return false;
}

void MainWindow::on_button_click(RunKind calcflag) {
  if (state_.is_running) {
    state_.abort_requested = true;
    return;
  }
  if (state_.selected_parent_dir.empty()) {
    platform_.show_warning(this, "警告", "最初にフォルダを選択してください。");
    return;
  }
  // A typed name that is no folder behaves as any other name.
  if (!takes_typed_work_type(dropdown_text())) return;
  if (calcflag == RunKind::count) set_create_button(true, q(state_.create_button_text), create_blue);
  save_data();
  state_.is_running = true;
  state_.abort_requested = false;

  JobRequest request;
  request.kind = calcflag;
  request.project_folder = path_of_utf8(state_.selected_parent_dir);
  request.memory_file_name = path_of_utf8(state_.memory_file_name);
  request.kouji_mei = state_.kouji_mei;
  request.labels = state_.labels;
  request.apptitle = state_.apptitle;

  // A detached thread: closing the window ends the program at once, whatever the job does.
  auto host = std::make_shared<WindowJobHost>(this, std::make_shared<JobView>(*this));
  ++*worker_alive_;
  std::thread([host, request, job = job_, alive = worker_alive_, window = QPointer<MainWindow>(this)] {
    JobOutcome outcome;
    try {
      outcome = job(request, *host);
    } catch (const std::exception& e) {
      std::cerr << "台帳の作成に失敗しました: " << e.what() << '\n';
      outcome.end = JobOutcome::End::failed;
    }
    if (!host->has_finished()) host->finished();
    if (window)
      QMetaObject::invokeMethod(
          window.data(), [window, outcome] { if (window) window->finish_job(outcome); },
          Qt::QueuedConnection);
    --*alive;
  }).detach();
}

void MainWindow::finish_job(const JobOutcome& outcome) {
  state_.kousyu = outcome.kousyu;
  state_.kousyu_mei = outcome.kousyu_mei;
  state_.title_page_count = outcome.title_page_count;
  state_.page_count = outcome.page_count;
  emit job_ended();
}

bool MainWindow::worker_alive() const { return *worker_alive_ > 0; }

// The folder tools run on the window's thread; their status lines let the window repaint.
void MainWindow::run_folder_tool(const std::function<void(ToolHost&)>& tool) {
  if (folder_tool_running_) return;
  folder_tool_running_ = true;
  WindowToolHost host(*this, platform_, [this](const std::string& text) { set_status_message(text); });
  try {
    tool(host);
  } catch (...) {
    folder_tool_running_ = false;
    throw;
  }
  folder_tool_running_ = false;
}

void MainWindow::create_zip_and_open_folder() {
  run_folder_tool([this](ToolHost& host) {
    ::create_zip_and_open_folder(path_of_utf8(state_.selected_parent_dir), state_.labels.title_name, host);
  });
}

void MainWindow::unzip_with_gui_status() {
  run_folder_tool([](ToolHost& host) { ::unzip_with_gui_status(host); });
}

void MainWindow::rename_images_with_progress() {
  run_folder_tool([this](ToolHost& host) {
    // The window has no console, but a terminal that started it can still stop the renaming.
    InterruptCatcher catcher;
    ::rename_images_with_progress(path_of_utf8(state_.selected_parent_dir), host);
  });
}
