#pragma once
// How a ledger job talks to whoever runs it: the window (each call carried out on the
// window's thread), the command line, or a test's recorder.
#include <cstddef>
#include <filesystem>
#include <string>

#include "ledger/labels.h"

class JobHost {
 public:
  virtual ~JobHost() = default;

  // Reads of the window, made once at the job's start (the list's text, "[一括作成]" included).
  virtual EntrySnapshot entry_snapshot() = 0;
  virtual std::string work_type_text() = 0;
  // Read anew for every photo of a create run.
  virtual bool shoot_date_checked() = 0;

  // The run flag the user sets by pressing the create button or choosing a list entry.
  virtual bool abort_requested() = 0;
  virtual void clear_abort_request() = 0;

  // Control changes of a job.
  virtual void disable_inputs_for_create_run() = 0;  // select button, list, four fields
  virtual void enable_inputs_after_create_run() = 0;
  virtual void show_stop_caption() = 0;  // create button "集計を停止" on "tomato"
  virtual void set_kousyu_field(const std::string& kousyu_mei) = 0;
  virtual void set_info_line(const std::string& text) = 0;
  // The job stores the contractor and the check box in the settings record.
  virtual void store_job_settings(const std::string& sekousya, bool shoot_date) = 0;
  // The end of every job: reset_button_state(true).
  virtual void job_finished() = 0;

  // Messages; the dialogs block until answered or closed.
  virtual void status(const std::string& text) = 0;
  // `done` of `total` photos placed; for hosts that draw a progress bar.
  virtual void progress(size_t /*done*/, size_t /*total*/) {}
  virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;
  virtual void show_info(const std::string& title, const std::string& text) = 0;
  virtual void show_error(const std::string& title, const std::string& text) = 0;

  // Opens the finished ledger in the user's viewer. Returns false when this host does not
  // open ledgers; throws std::runtime_error with the reason when opening fails.
  virtual bool open_ledger(const std::filesystem::path& pdf) = 0;
};
