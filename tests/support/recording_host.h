#pragma once
// A job host that records everything a job says and answers from a script.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ledger/job_host.h"
#include "ledger/page_plan.h"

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
  std::vector<std::string> events;  // the job's events in order
  std::vector<std::string> traces;
  std::string info_line;
  int finished_calls = 0;

  RunSetup run_started(RunKind kind) override {
    events.push_back(kind == RunKind::create ? "run_started:create" : "run_started:count");
    return {entries, work_type, shoot_date};
  }
  void settings_captured(const EntrySnapshot& e, bool d) override {
    events.push_back("settings:" + e.sekousya + (d ? ":true" : ":false"));
  }
  void work_type_chosen(const std::string& k) override { events.push_back("work_type:" + k); }
  void pages_counted(const PageCount& c) override { info_line = count_info_line(c.title_pages, c.pages, c.photos); }
  void failure_traced(const std::string& trace) override { traces.push_back(trace); }
  void finished() override { ++finished_calls; }
  bool shoot_date_shown() override { return shoot_date; }
  bool stop_requested() override { return std::exchange(abort, false); }
  bool open_ledger(const std::filesystem::path&) override { return false; }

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
};
