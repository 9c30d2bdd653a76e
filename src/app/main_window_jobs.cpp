// The wiring of jobs and tools: each command builds its job's request from the controls,
// asks what is to be asked first, runs the job on the worker, shows its events on the
// controls and its outcome in the status bar and dialogs.
#include "app/main_window.h"

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "app/job_runner.h"
#include "app/platform.h"
#include "app/window_job_host.h"
#include "app/window_look.h"
#include "app/window_outcome.h"
#include "platform/interrupt_signal.h"
#include "platform/path_text.h"
#include "text/file_names.h"
#include "tools/backup_archive.h"
#include "tools/restore_archive.h"
#include "tools/shoot_date_rename.h"

namespace {

std::string s(const QString& text) { return text.toStdString(); }

using Look = WindowOutcome::Look;

// A count run's end is its info line; a create run opens the ledger it saved; a run that never
// began keeps its reason in the status bar after the box is closed.
WindowOutcome window_outcome(RunKind kind, const LedgerOutcome& outcome) {
  WindowOutcome shown(outcome.end, outcome.failure);
  switch (outcome.end) {
    case End::done:
      if (kind == RunKind::count) {
        shown.info_line = outcome.text;
        break;
      }
      shown.opened = outcome.pdf_path;
      [[fallthrough]];
    case End::nothing_to_do:
      shown.box(Look::info, "完了", outcome.text);
      break;
    case End::failed:
      if (outcome.before_start) shown.status = outcome.failure.text;
      shown.box(outcome.failure.text.empty() ? Look::none : Look::error, "エラー", outcome.failure.text);
      break;
    case End::stopped:
      break;
  }
  return shown;
}

// The archive is shown, after a failure the earlier one of that name; a stop or a missing
// folder ends silently.
WindowOutcome window_outcome(const BackupReport& report) {
  WindowOutcome shown(report.end, report.failure);
  if (report.end != End::done && report.end != End::failed) return shown;
  shown.box(Look::info, "バックアップファイル作成", report.end == End::done ? report.result_text : report.failure.text);
  if (report.archive_exists) shown.shown = utf8_of(report.archive);
  return shown;
}

// The status line has told the end already.
WindowOutcome window_outcome(const RestoreReport& report) {
  return WindowOutcome(report.end, report.failure, true);
}

// The title stays; the warning look and the list tell that not every photo was renamed, the
// error look that none was.
WindowOutcome window_outcome(const RenameReport& report) {
  WindowOutcome shown(report.end, report.failure, report.renamed > 0);
  if (report.end == End::failed) shown.box(Look::error, "エラー", report.failure.text);
  if (report.end != End::done) return shown;
  const std::string text = rename_report_text(report);
  if (rename_failed_throughout(report))
    shown.box(Look::error, "エラー", text);
  else
    shown.box(report.failures.empty() ? Look::info : Look::warning, "完了", text);
  return shown;
}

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
  if (another_job_runs()) return;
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

  const LedgerRequest request = ledger_request(calcflag);
  start_worker([window = QPointer<MainWindow>(this)] { return !window || window->ledger_stop_confirmed(); },
               [this, request, job = jobs_.ledger](Host& host) -> std::function<void()> {
                 const LedgerOutcome outcome = job(request, host);
                 return [this, kind = request.kind, outcome] { finish_job(kind, outcome); };
               },
               // While it waits for the project file, the create button is already the stop button.
               [this](const std::string& text) {
                 set_status_message(text);
                 set_create_button(btn_create->isEnabled(), stop_caption, stop_tomato);
               });
}

// A create run holds the inputs until it ends; the settings keep the contractor and the check
// box, and reach the settings file at the start of the next job.
void MainWindow::read_memory_budget() {
  try {
    state_.memory_mb = memory_mb_of_environment();
  } catch (const std::invalid_argument& e) {
    state_.memory_mb = default_memory_mb;
    platform_.show_warning(this, "警告",
                           q(std::string(e.what()) + "\n" + std::to_string(default_memory_mb) + " MB で実行します。"));
  }
}

LedgerRequest MainWindow::ledger_request(RunKind kind) {
  if (kind == RunKind::create) set_inputs_enabled(false);
  LedgerRequest request;
  request.kind = kind;
  request.project_folder = path_of_utf8(state_.selected_parent_dir);
  request.memory_file_name = path_of_utf8(state_.memory_file_name);
  request.kouji_mei = state_.kouji_mei;
  request.labels = state_.labels;
  request.apptitle = state_.apptitle;
  request.entries = field_entries();
  request.work_type = dropdown_text();
  request.shoot_date = shoot_date_check->isChecked();
  request.shoot_date_shown = shoot_date_shown_;
  try {
    request.photo_entries = project_data_of(request.project_folder).photo_entries;
  } catch (const std::exception&) {
    // A project file that cannot be read holds no entries; the run replaces it as before.
  }
  request.layout = *state_.layout;
  request.xlsx = kind == RunKind::create && xlsx_ledger_wanted(state_.app_state);
  request.memory_mb = state_.memory_mb;
  state_.app_state["sekousya_entry"] = request.entries.sekousya;
  state_.app_state["shoot_date_check"] = request.shoot_date;
  return request;
}

EntrySnapshot MainWindow::field_entries() const {
  return {s(kouji_number_entry->text()), s(kouji_mei_entry->text()), s(kousyu_mei_entry->text()),
          s(kouji_kasyo_entry->text()),  s(kouki_entry->text()),    s(sekousya_entry->text())};
}

bool MainWindow::ledger_stop_confirmed() {
  if (!state_.abort_requested.exchange(false)) return false;
  return answer_on_thread_of(this, [this] { return platform_.ask_yes_no(this, "中断確認", "集計を中止しますか？"); });
}

void MainWindow::start_worker(std::function<bool()> stop, std::function<std::function<void()>(Host&)> job,
                              std::function<void(const std::string&)> waiting) {
  WindowJobHost::Events events;
  events.waiting = std::move(waiting);
  events.status = [this](const std::string& text) { set_status_message(text); };
  // From here on a press on the create button is a stop request; its enabled state stays.
  events.work_type_chosen = [this](const std::string& kousyu_mei) {
    set_create_button(btn_create->isEnabled(), stop_caption, stop_tomato);
    kousyu_mei_entry->setText(q(kousyu_mei));
  };
  events.stop = std::move(stop);
  auto host = std::make_shared<WindowJobHost>(this, std::move(events));
  // One job at a time on the runner's thread. Closing the window does not wait for a ledger job
  // (main ends the program at once); a folder tool sees the window closed as its stop request.
  runner_->run([host, job = std::move(job), window = QPointer<MainWindow>(this)] {
    std::function<void()> then = job(*host);
    if (window)
      QMetaObject::invokeMethod(
          window.data(), [window, then] { if (window) then(); }, Qt::QueuedConnection);
  });
}

void MainWindow::finish_job(RunKind kind, const LedgerOutcome& outcome) {
  present(window_outcome(kind, outcome));
  reset_button_state(true);
  state_.kousyu = outcome.kousyu;
  state_.kousyu_mei = outcome.kousyu_mei;
  state_.title_page_count = outcome.title_page_count;
  state_.page_count = outcome.page_count;
  emit job_ended();
}

bool MainWindow::worker_alive() const { return runner_->busy(); }

bool MainWindow::job_running() const { return state_.is_running || tool_ == ToolState::on_worker; }

void MainWindow::wait_for_worker() const {
  while (worker_alive()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool MainWindow::another_job_runs() {
  if (tool_ == ToolState::in_dialog) return true;
  if (!state_.is_running && tool_ == ToolState::none) return false;
  platform_.show_warning(this, "警告", "他の処理を実行中です。終わってから実行してください。");
  return true;
}

std::function<bool()> MainWindow::tool_stop(bool stops_on_ctrl_c) const {
  return [closed = window_closed_, stops_on_ctrl_c] { return *closed || (stops_on_ctrl_c && InterruptCatcher::raised()); };
}

void MainWindow::end_tool() {
  tool_ = ToolState::none;
  catcher_.reset();
}

void MainWindow::create_zip_and_open_folder() {
  if (another_job_runs()) return;
  const BackupRequest request{path_of_utf8(state_.selected_parent_dir), state_.labels.title_name};
  run_tool(
      false, [request](Host& host) { return ::create_zip_and_open_folder(request, host); },
      [this](const BackupReport& report) { present(window_outcome(report)); });
}

// A scan of what the archive would replace, the user's yes when it replaces anything, then the
// extraction.
void MainWindow::unzip_with_gui_status() {
  if (another_job_runs()) return;
  tool_ = ToolState::in_dialog;
  // An empty start folder: the chooser opens at its own default.
  const QString chosen = platform_.choose_file(this, "解凍するZIPファイルを選択してください", QString(),
                                               "ZIP files (*.zip);;All files (*.*)");
  if (chosen.isEmpty()) {
    set_status_message(restore_cancelled_text);
    end_tool();
    return;
  }
  const RestoreRequest request{path_of_utf8(s(chosen))};
  run_tool(
      false, [request](Host& host) { return scan_restore(request, host); },
      [this, request](const RestoreScan& scan) {
        if (scan.end == End::failed) return;
        if (scan.replaced > 0 && !platform_.ask_yes_no(this, "確認", q(replace_question(scan.replaced)))) {
          set_status_message(restore_cancelled_text);
          return;
        }
        run_tool(
            false, [request](Host& host) { return ::unzip_with_gui_status(request, host); },
            [this](const RestoreReport& report) { present(window_outcome(report)); });
      });
}

void MainWindow::rename_images_with_progress() {
  if (another_job_runs()) return;
  tool_ = ToolState::in_dialog;
  // The window has no console, but a terminal that started it can still stop the renaming.
  catcher_ = std::make_unique<InterruptCatcher>();
  if (!platform_.ask_yes_no(this, "確認", rename_question)) {
    set_status_message(rename_declined_text);
    end_tool();
    return;
  }
  const RenameRequest request{path_of_utf8(state_.selected_parent_dir)};
  run_tool(
      true, [request](Host& host) { return ::rename_images_with_progress(request, host); },
      [this](const RenameReport& report) { present(window_outcome(report)); });
}
