#pragma once
// A job host that records everything a job says and answers from a script.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ledger/job_host.h"

struct RecordedDialog {
  std::string kind;  // "info", "error", "question"
  std::string title;
  std::string text;
};

class RecordingHost : public JobHost {
 public:
  EntrySnapshot entries;
  std::string work_type = "[一括作成]";
  bool shoot_date = false;
  bool abort = false;
  std::deque<bool> answers;  // for ask_yes_no, in order; "no" when empty
  // Called after every status line; a test may set `abort` here.
  std::function<void(const std::string&)> on_status;

  std::vector<std::string> statuses;
  std::vector<RecordedDialog> dialogs;
  std::vector<std::string> events;  // control changes in order
  std::string info_line;
  int finished = 0;

  EntrySnapshot entry_snapshot() override { return entries; }
  std::string work_type_text() override { return work_type; }
  bool shoot_date_checked() override { return shoot_date; }
  bool abort_requested() override { return abort; }
  void clear_abort_request() override { abort = false; }
  void disable_inputs_for_create_run() override { events.push_back("disable_inputs"); }
  void enable_inputs_after_create_run() override { events.push_back("enable_inputs"); }
  void show_stop_caption() override { events.push_back("stop_caption"); }
  void set_kousyu_field(const std::string& k) override { events.push_back("kousyu_field:" + k); }
  void set_info_line(const std::string& text) override { info_line = text; }
  void store_job_settings(const std::string& s, bool d) override {
    events.push_back("settings:" + s + (d ? ":true" : ":false"));
  }
  void job_finished() override { ++finished; }
  void status(const std::string& text) override {
    statuses.push_back(text);
    if (on_status) on_status(text);
  }
  bool ask_yes_no(const std::string& title, const std::string& text) override {
    dialogs.push_back({"question", title, text});
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void show_info(const std::string& title, const std::string& text) override {
    dialogs.push_back({"info", title, text});
  }
  void show_error(const std::string& title, const std::string& text) override {
    dialogs.push_back({"error", title, text});
  }
  bool open_ledger(const std::filesystem::path&) override { return false; }
};
