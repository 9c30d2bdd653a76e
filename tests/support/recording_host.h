#pragma once
// A front end for ledger-job tests: it sets the request up from its fields as the window does
// from its controls, confirms stop requests from a script, shows the outcome as the window
// does, and records all of it.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "ledger/ledger_job.h"

struct RecordedDialog {
  std::string kind;  // "info", "error", "question"
  std::string title;
  std::string text;
};

class RecordingHost : public Host {
 public:
  EntrySnapshot entries;
  std::string work_type = "[一括作成]";
  bool shoot_date = false;
  bool abort = false;
  std::deque<bool> answers;  // for the stop confirmation, in order; "no" when empty
  // Called after every status line; a test may set `abort` here.
  std::function<void(const std::string&)> on_status;

  std::vector<std::string> statuses;
  std::vector<RecordedDialog> dialogs;
  std::vector<std::string> events;  // the front end's steps and the job's events in order
  std::vector<std::string> traces;
  std::string info_line;
  int finished_calls = 0;

  // Runs the job with this set-up and shows its outcome.
  LedgerOutcome run(LedgerRequest request) {
    events.push_back(request.kind == RunKind::create ? "run_started:create" : "run_started:count");
    request.entries = entries;
    request.work_type = work_type;
    request.shoot_date = shoot_date;
    events.push_back("settings:" + entries.sekousya + (shoot_date ? ":true" : ":false"));
    const LedgerOutcome outcome = create_file_list(request, *this);
    switch (outcome.end) {
      case End::done:
        if (request.kind == RunKind::count)
          info_line = outcome.text;
        else
          dialogs.push_back({"info", "完了", outcome.text});
        break;
      case End::nothing_to_do:
        dialogs.push_back({"info", "完了", outcome.text});
        break;
      case End::failed:
        traces.push_back(outcome.failure.trace);
        dialogs.push_back({"error", "エラー", outcome.failure.text});
        break;
      case End::stopped:
        break;
    }
    ++finished_calls;
    return outcome;
  }

  void work_type_chosen(const std::string& k) override { events.push_back("work_type:" + k); }
  void status(const std::string& text) override {
    statuses.push_back(text);
    if (on_status) on_status(text);
  }
  bool stop_requested() override {
    if (!std::exchange(abort, false)) return false;
    dialogs.push_back({"question", "中断確認", "集計を中止しますか？"});
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
};
