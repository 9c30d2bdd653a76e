#pragma once
// The window's side of a ledger job: every call of the worker is carried out on the window's
// thread, queued in order for changes, and waited for where the job needs an answer or a
// dialog must be closed first.
#include <atomic>

#include <QPointer>

#include "ledger/job_host.h"

class MainWindow;

class WindowJobHost final : public JobHost {
 public:
  explicit WindowJobHost(MainWindow* window);

  EntrySnapshot entry_snapshot() override;
  std::string work_type_text() override;
  bool shoot_date_checked() override;
  bool abort_requested() override;
  void clear_abort_request() override;
  void disable_inputs_for_create_run() override;
  void enable_inputs_after_create_run() override;
  void show_stop_caption() override;
  void set_kousyu_field(const std::string& kousyu_mei) override;
  void set_info_line(const std::string& text) override;
  void store_job_settings(const std::string& sekousya, bool shoot_date) override;
  void job_finished() override;
  void status(const std::string& text) override;
  bool ask_yes_no(const std::string& title, const std::string& text) override;
  void show_info(const std::string& title, const std::string& text) override;
  void show_error(const std::string& title, const std::string& text) override;
  bool open_ledger(const std::filesystem::path& pdf) override;

  bool finished() const { return finished_; }

 private:
  void set_inputs_enabled(bool enabled);

  QPointer<MainWindow> window_;
  std::atomic<bool> finished_{false};
};
