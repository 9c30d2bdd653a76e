#pragma once
// How a ledger job talks to whoever runs it: the window (each call carried out on the
// window's thread), the command line, or a test's recorder. The calls say what happened in
// the job; each host shows what it has room for and leaves the rest.
#include <cstddef>
#include <filesystem>
#include <string>

#include "host/host.h"
#include "project/labels.h"

// A count run tallies the pages; a create run draws them into the ledger.
enum class RunKind { count, create };

// What the user has set up when a run starts, read once.
struct RunSetup {
  EntrySnapshot entries;
  std::string work_type;  // the work-type list's text, "[一括作成]" included
  bool shoot_date = false;
};

// The tallies of a count run.
struct PageCount {
  int title_pages = 0;
  int pages = 0;
  int photos = 0;
};

class JobHost : public Host {
 public:
  // A run begins (a create run holds the inputs until it ends); the answer is the set-up.
  virtual RunSetup run_started(RunKind kind) = 0;
  // The job keeps the contractor and the check box with the settings, before it writes the
  // project file.
  virtual void settings_captured(const EntrySnapshot& /*entries*/, bool /*shoot_date*/) {}
  // The run works on this work type ("" for all of them); from now on it can be stopped.
  virtual void work_type_chosen(const std::string& /*kousyu_mei*/) {}
  // The result of a count run.
  virtual void pages_counted(const PageCount& /*count*/) {}
  // Photo `number` of `total` is on its page; `status_line` tells its size and signboard.
  virtual void photo_placed(std::size_t number, std::size_t total, const std::string& status_line) {
    status(status_line);
    progress(number, total);
  }
  // A failure's trace for the error output; its dialog follows.
  virtual void failure_traced(const std::string& /*trace*/) {}
  // The end of every job, whichever way it ends; called exactly once.
  virtual void finished() {}

  // Read anew for every photo of a create run.
  virtual bool shoot_date_shown() = 0;
  // Whether the user asked to stop since the last read; reading takes the request.
  virtual bool stop_requested() = 0;
  // Opens the finished ledger in the user's viewer. Returns false when this host does not
  // open ledgers; throws std::runtime_error with the reason when opening fails.
  virtual bool open_ledger(const std::filesystem::path& pdf) = 0;
};
