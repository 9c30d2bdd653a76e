#pragma once
// The single window: menus, the project-data fields, the work-type list, the create button
// and the status bar, and the commands behind them. Its controls are its own: a command reads
// them into a job's request, the job runs on a worker thread, its events come back queued to
// this thread and its outcome is shown here. Tests reach the window through this surface and
// the controls' object names.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>

#include "app/program_state.h"
#include "delivery/delivery_job.h"
#include "ledger/ledger_job.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class InterruptCatcher;
class JobRunner;
class Platform;

// The bodies of the jobs a test may script; the real ones otherwise.
struct WindowJobs {
  std::function<LedgerOutcome(const LedgerRequest&, Host&)> ledger = create_file_list;
  std::function<DeliveryReport(const DeliveryRequest&, Host&)> delivery = deliver_photos;
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(std::string apptitle, std::string config_file_name, Platform& platform, WindowJobs jobs = {});
  ~MainWindow() override;

  ProgramState& state() { return state_; }
  Platform& platform() { return platform_; }

  // The settings read at start-up.
  void load_data();
  // The memory budget from the environment at start-up; a value that names none is told, and
  // the default holds.
  void read_memory_budget();
  // The settings write before every job; failures stay silent.
  void save_data();
  // Shows a black message in the status bar. Callable from any thread: from another one the
  // change is queued in call order.
  void set_status_message(const std::string& status_text = "",
                          const std::string& foreground_color = "#000000");
  // true: the end of a job (flags cleared, inputs enabled, list editable);
  // false: the folder choice (create button disabled). true is callable from any thread.
  void reset_button_state(bool normalflag = true);
  void select_folder();
  // A folder named on the command line (as when a folder is dropped onto the program's icon)
  // is chosen as a folder dropped onto the window is.
  void choose_given_folder(const QString& path);
  // A count run from the work-type list, a create run from the create button; a stop
  // request while a job runs.
  void on_button_click(RunKind calcflag = RunKind::create);

  // The list's text as the user sees it: the chosen or typed entry, else the prompt.
  std::string dropdown_text() const;
  // Whether a worker thread has not yet returned; the program must not unwind under it.
  bool worker_alive() const;
  // Whether a job is under way: a ledger job, or a folder tool or the delivery on the worker.
  bool job_running() const;
  // Waits until the worker has returned (a tool stops at its next step once the window is
  // closed).
  void wait_for_worker() const;

  // A menu entry found by its label, or nullptr.
  static QAction* find_menu_entry(QMenu* menu, const QString& label);

  // The six project-data fields as they stand, for the pages and the delivery's fields.
  EntrySnapshot field_entries() const;
  // Whether "撮影日時を表示する" is checked.
  bool shoot_date_shown() const;

 signals:
  // After a job has ended and its outcome is in the program state.
  void job_ended();
  // After a project folder was chosen and its entries filled in.
  void project_folder_chosen();
  // After a layout was chosen from the ツール menu and kept in the project file.
  void layout_chosen();
  // After a job that renamed or restored files in the project folder has ended.
  void files_changed();
  // After a project-data field that the pages show, or the shoot-date check, changed.
  void entries_changed();

 protected:
  // A folder tool or the delivery that runs stops at its next step.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Where a folder tool or the delivery is: its dialogs are open (the chooser, its question,
  // its result), or it runs on the worker.
  enum class ToolState { none, in_dialog, on_worker };

  // Building the controls (main_window_controls.cpp).
  void build_menus();
  void build_controls(QWidget* client);
  // The client area above the status bar, for the controls.
  QWidget* build_status_bar(QWidget* central);
  // The folder choice (main_window_folder.cpp): its steps after the chooser, for a folder
  // picked there or dropped onto the window.
  void use_project_folder(const QString& chosen);
  void apply_settings(const nlohmann::ordered_json& settings, bool fallback);
  void fill_work_type_list();
  void show_captions();
  // Jobs and folder tools (main_window_jobs.cpp).
  // Runs `job` on the runner's thread, its status lines and events queued to this thread; what it
  // returns then runs here, while the window lives. `stop` answers the job's stop requests
  // on the worker; `waiting`, when given, shows the job's waits here.
  void start_worker(std::function<bool()> stop, std::function<std::function<void()>(Host&)> job,
                    std::function<void(const std::string&)> waiting = nullptr);
  // The ledger job's stop request: "中断確認", asked here while the worker waits.
  bool ledger_stop_confirmed();
  // The request of a ledger job, from the controls as they stand.
  LedgerRequest ledger_request(RunKind kind);
  // The layout submenu (main_window_layout.cpp): a layout chosen there is kept in the project
  // file at once and the chosen work type counted again.
  void build_layout_menu();
  void choose_layout(const LedgerLayout& layout);
  // Checks the submenu's entry of the layout in force.
  void show_layout();
  // The end of a ledger job: its outcome shown, the controls back, the program state taken.
  void finish_job(RunKind kind, const LedgerOutcome& outcome);
  // Any job's end, in the order the view gives it (main_window_outcome.cpp).
  void present(const struct WindowOutcome& outcome);
  void create_zip_and_open_folder();
  void unzip_with_gui_status();
  void rename_images_with_progress();
  // The electronic delivery of the chosen work type (main_window_delivery.cpp).
  void deliver_photos();
  // One job at a time: true when another one holds the window. While it runs, a message box
  // says so; while a dialog of it is open (modal: only a script gets here) nothing is said.
  bool another_job_runs();
  // Runs a folder tool or the delivery on the worker and then `show` with its report here,
  // unless the window was closed meanwhile. Ctrl+C in a terminal that started the window stops
  // it too when `stops_on_ctrl_c` (and an InterruptCatcher lives). `show` may start the tool's
  // next half; otherwise the tool ends with it.
  template <class Job, class Show>
  void run_tool(bool stops_on_ctrl_c, Job job, Show show);
  std::function<bool()> tool_stop(bool stops_on_ctrl_c) const;
  void end_tool();

  void set_dropdown_text(const QString& text);
  // The list's text as the work type of a job: false, having said why, when the user typed a
  // path, which would bring photos from outside the project in.
  bool takes_typed_work_type(const std::string& work_type);
  void set_create_button(bool enabled, const QString& text, const char* colour);
  void set_inputs_enabled(bool enabled);

  ProgramState state_;
  ToolState tool_ = ToolState::none;
  // Lives while a tool that Ctrl+C stops goes on, its question included.
  std::unique_ptr<InterruptCatcher> catcher_;
  // Set when the window closes; a running tool reads it on the worker.
  std::shared_ptr<std::atomic<bool>> window_closed_;
  Platform& platform_;
  WindowJobs jobs_;
  // The shoot-date check box, for the running job to read per photo.
  std::shared_ptr<std::atomic<bool>> shoot_date_shown_;

  QMenu* menu_file = nullptr;
  QMenu* menu_tool = nullptr;
  QMenu* menu_layout = nullptr;
  QPushButton* btn_select = nullptr;
  QLabel* path_label = nullptr;
  QComboBox* dropdown = nullptr;
  QLabel* info_label = nullptr;
  QLabel* kouji_mei_label = nullptr;
  QLineEdit* kouji_mei_entry = nullptr;
  QLabel* kousyu_mei_label = nullptr;
  QLineEdit* kousyu_mei_entry = nullptr;
  QLabel* kouji_number_label = nullptr;
  QLineEdit* kouji_number_entry = nullptr;
  QLabel* kouji_kasyo_label = nullptr;
  QLineEdit* kouji_kasyo_entry = nullptr;
  QLabel* kouki_label = nullptr;
  QLineEdit* kouki_entry = nullptr;
  QLabel* sekousya_label = nullptr;
  QLineEdit* sekousya_entry = nullptr;
  QCheckBox* shoot_date_check = nullptr;
  QPushButton* btn_create = nullptr;
  QFrame* status_frm_bar = nullptr;
  QLabel* status_lbl_label = nullptr;
  // The jobs' one worker thread; last, so it is joined before the rest of the window goes.
  std::unique_ptr<JobRunner> runner_;
};

template <class Job, class Show>
void MainWindow::run_tool(bool stops_on_ctrl_c, Job job, Show show) {
  tool_ = ToolState::on_worker;
  start_worker(tool_stop(stops_on_ctrl_c), [this, job = std::move(job), show = std::move(show)](Host& host) {
    auto report = job(host);
    return std::function<void()>([this, show, report] {
      tool_ = ToolState::in_dialog;
      if (!*window_closed_) show(report);
      if (tool_ == ToolState::in_dialog) end_tool();
    });
  });
}
