#pragma once
// A ledger job's host on its worker thread: every call is carried out by the window's side on
// the window's thread, events queued in the order of the calls, reads and dialogs waited for
// (a failure on the window's side is thrown again here).
#include <atomic>
#include <memory>

#include <QObject>
#include <QPointer>

#include "ledger/job_host.h"

class WindowJobHost final : public JobHost {
 public:
  // `window_side` works on `window`'s thread; only its stop_requested and finished are
  // called straight from the worker, so they must be safe on any thread. Calls still queued
  // when the job has ended keep it alive.
  WindowJobHost(QObject* window, std::shared_ptr<JobHost> window_side);

  RunSetup run_started(RunKind kind) override;
  void settings_captured(const EntrySnapshot& entries, bool shoot_date) override;
  void work_type_chosen(const std::string& kousyu_mei) override;
  void pages_counted(const PageCount& count) override;
  void photo_placed(std::size_t number, std::size_t total, const std::string& status_line) override;
  void failure_traced(const std::string& trace) override;
  void finished() override;
  bool shoot_date_shown() override;
  bool stop_requested() override;
  bool open_ledger(const std::filesystem::path& pdf) override;
  void status(const std::string& text) override;
  void progress(std::size_t done, std::size_t total) override;
  bool ask_yes_no(const std::string& title, const std::string& text) override;
  void show_info(const std::string& title, const std::string& text) override;
  void show_error(const std::string& title, const std::string& text) override;

  // Whether the job has passed its end.
  bool has_finished() const { return finished_; }

 private:
  // Runs `f` on the window's thread and waits for its result.
  template <class F>
  auto waiting(F f);
  // Queues `f` on the window's thread.
  template <class F>
  void queued(F f);

  QPointer<QObject> window_;
  std::shared_ptr<JobHost> side_;
  std::atomic<bool> finished_{false};
};
