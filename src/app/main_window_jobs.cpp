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
#include "platform/interrupt_signal.h"
#include "text/file_names.h"
#include "text/path_text.h"
#include "tools/backup_archive.h"
#include "tools/restore_archive.h"
#include "tools/shoot_date_rename.h"

namespace {

std::string s(const QString& text) { return text.toStdString(); }

}  // namespace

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

  const JobRequest request = ledger_request(calcflag);
  start_worker([window = QPointer<MainWindow>(this)] { return !window || window->ledger_stop_confirmed(); },
               [this, request, job = job_](Host& host) -> std::function<void()> {
                 JobOutcome outcome;
                 try {
                   outcome = job(request, host);
                 } catch (const std::exception& e) {
                   outcome.end = JobOutcome::End::failed;
                   outcome.trace = std::string("台帳の作成に失敗しました: ") + e.what();
                 }
                 return [this, kind = request.kind, outcome] { finish_job(kind, outcome); };
               });
}

// A create run holds the inputs until it ends; the settings keep the contractor and the check
// box, and reach the settings file at the start of the next job.
JobRequest MainWindow::ledger_request(RunKind kind) {
  if (kind == RunKind::create) set_inputs_enabled(false);
  JobRequest request;
  request.kind = kind;
  request.project_folder = path_of_utf8(state_.selected_parent_dir);
  request.memory_file_name = path_of_utf8(state_.memory_file_name);
  request.kouji_mei = state_.kouji_mei;
  request.labels = state_.labels;
  request.apptitle = state_.apptitle;
  request.entries = {s(kouji_number_entry->text()), s(kouji_mei_entry->text()), s(kousyu_mei_entry->text()),
                     s(kouji_kasyo_entry->text()),  s(kouki_entry->text()),    s(sekousya_entry->text())};
  request.work_type = dropdown_text();
  request.shoot_date = shoot_date_check->isChecked();
  request.shoot_date_shown = shoot_date_shown_;
  state_.app_state["sekousya_entry"] = request.entries.sekousya;
  state_.app_state["shoot_date_check"] = request.shoot_date;
  return request;
}

bool MainWindow::ledger_stop_confirmed() {
  if (!state_.abort_requested.exchange(false)) return false;
  return answer_on_thread_of(this, [this] { return platform_.ask_yes_no(this, "中断確認", "集計を中止しますか？"); });
}

void MainWindow::start_worker(std::function<bool()> stop, std::function<std::function<void()>(Host&)> job) {
  WindowJobHost::Events events;
  events.status = [this](const std::string& text) { set_status_message(text); };
  // From here on a press on the create button is a stop request; its enabled state stays.
  events.work_type_chosen = [this](const std::string& kousyu_mei) {
    set_create_button(btn_create->isEnabled(), stop_caption, stop_tomato);
    kousyu_mei_entry->setText(q(kousyu_mei));
  };
  events.stop = std::move(stop);
  auto host = std::make_shared<WindowJobHost>(this, std::move(events));
  // A detached thread: closing the window ends the program at once, whatever the job does.
  ++*worker_alive_;
  std::thread([host, job = std::move(job), alive = worker_alive_, window = QPointer<MainWindow>(this)] {
    std::function<void()> then = job(*host);
    if (window)
      QMetaObject::invokeMethod(
          window.data(), [window, then] { if (window) then(); }, Qt::QueuedConnection);
    --*alive;
  }).detach();
}

void MainWindow::finish_job(RunKind kind, const JobOutcome& outcome) {
  switch (outcome.end) {
    case JobOutcome::End::finished:
      if (kind == RunKind::count) {
        set_label_text(info_label, q(outcome.text));
        break;
      }
      platform_.show_info(this, "完了", q(outcome.text));
      if (!outcome.pdf_path.empty()) {
        const std::string path_text = utf8_of(std::filesystem::path(outcome.pdf_path).make_preferred());
        try {
          platform_.open_file(q(utf8_of(outcome.pdf_path)));
          set_status_message("PDFを開きました (" + path_text + ")");
        } catch (const std::exception& e) {
          set_status_message("エラー : PDFを開くことに失敗しました\u3000(" + path_text + "):\n" + e.what());
        }
      }
      break;
    case JobOutcome::End::no_photos:
      platform_.show_info(this, "完了", q(outcome.text));
      break;
    case JobOutcome::End::failed:
    case JobOutcome::End::preparation_failed:
      std::cerr << outcome.trace << '\n';
      if (!outcome.text.empty()) platform_.show_error(this, "エラー", q(outcome.text));
      break;
    case JobOutcome::End::stopped:
      break;
  }
  reset_button_state(true);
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
