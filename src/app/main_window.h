#pragma once
// The single window: menus, the project-data fields, the work-type list, the create button
// and the status bar, and the commands behind them. Its controls are its own; jobs and tools
// reach it through their hosts, tests through this surface and the controls' object names.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>

#include "app/program_state.h"
#include "ledger/ledger_job.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Platform;
class ToolHost;

// The body of a ledger job; create_file_list unless a test puts a scripted job in.
using JobFunction = std::function<JobOutcome(const JobRequest&, Host&)>;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(std::string apptitle, std::string config_file_name, Platform& platform,
             JobFunction job = create_file_list);
  ~MainWindow() override;

  ProgramState& state() { return state_; }
  Platform& platform() { return platform_; }

  // The settings read at start-up.
  void load_data();
  // The settings write before every job; failures stay silent.
  void save_data();
  // Shows a black message in the status bar and lets the window catch up at once. Callable
  // from any thread: from the worker the change is queued in call order.
  void set_status_message(const std::string& status_text = "",
                          const std::string& foreground_color = "#000000");
  // true: the end of a job (flags cleared, inputs enabled, list editable);
  // false: the folder choice (create button disabled). true is callable from any thread.
  void reset_button_state(bool normalflag = true);
  void select_folder();
  // A count run from the work-type list, a create run from the create button; a stop
  // request while a job runs.
  void on_button_click(RunKind calcflag = RunKind::create);

  // The list's text as the user sees it: the chosen or typed entry, else the prompt.
  std::string dropdown_text() const;
  // Whether a worker thread has not yet returned; the program must not unwind under it.
  bool worker_alive() const;

  // A menu entry found by its label, or nullptr.
  static QAction* find_menu_entry(QMenu* menu, const QString& label);

 signals:
  // After a job has ended and its outcome is in the program state.
  void job_ended();

 private:
  // The window's side of a job: the job's events and reads on the window's thread.
  class JobView;

  // Building the controls (main_window_controls.cpp).
  void build_menus();
  void build_controls(QWidget* client);
  void build_status_bar(QWidget* central);
  // The folder choice (main_window_folder.cpp): its steps after the chooser, for a folder
  // picked there or dropped onto the window.
  void use_project_folder(const QString& chosen);
  void apply_settings(const nlohmann::ordered_json& settings, bool fallback);
  void fill_work_type_list();
  void show_captions();
  // Jobs and folder tools (main_window_jobs.cpp).
  // Runs `job` on a worker thread, its status lines and events queued to this thread; what it
  // returns then runs here, while the window lives. `stop` answers the job's stop requests
  // on the worker.
  void start_worker(std::function<bool()> stop, std::function<std::function<void()>(Host&)> job);
  // The ledger job's stop request: "中断確認", asked here while the worker waits.
  bool ledger_stop_confirmed();
  // The request of a ledger job, from the controls as they stand.
  JobRequest ledger_request(RunKind kind);
  // The end of a ledger job: its outcome shown, the controls back, the program state taken.
  void finish_job(RunKind kind, const JobOutcome& outcome);
  void create_zip_and_open_folder();
  void unzip_with_gui_status();
  void rename_images_with_progress();
  // The electronic delivery of the chosen work type (main_window_delivery.cpp).
  void deliver_photos();
  // Runs one folder tool. The window handles input while a tool runs, so a tool chosen from
  // the menus meanwhile would run nested inside the first one: it is ignored instead.
  void run_folder_tool(const std::function<void(ToolHost&)>& tool);

  void set_dropdown_text(const QString& text);
  // The list's text as the work type of a job: false, having said why, when the user typed a
  // path, which would bring photos from outside the project in.
  bool takes_typed_work_type(const std::string& work_type);
  void set_create_button(bool enabled, const QString& text, const char* colour);
  void set_inputs_enabled(bool enabled);

  ProgramState state_;
  bool folder_tool_running_ = false;
  Platform& platform_;
  JobFunction job_;
  std::shared_ptr<std::atomic<int>> worker_alive_;  // workers not yet returned
  // The shoot-date check box, for the running job to read per photo.
  std::shared_ptr<std::atomic<bool>> shoot_date_shown_;

  QMenu* menu_file = nullptr;
  QMenu* menu_tool = nullptr;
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
  QLabel* status_lbl_lebel = nullptr;
};
