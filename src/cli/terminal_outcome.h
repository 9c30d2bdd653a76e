#pragma once
// A job's end as the command line shows it. Each command turns its job's outcome into this
// view; present_outcome prints any of them and gives the exit status, so a new job brings its
// turning and no case of its own.
#include <optional>
#include <string>
#include <utility>

#include "cli/exit_code.h"
#include "cli/terminal_host.h"
#include "host/job_end.h"

struct TerminalOutcome {
  explicit TerminalOutcome(End end_, JobFailure failure_ = {}) : end(end_), failure(std::move(failure_)) {}

  End end;
  JobFailure failure;  // a failure's trace goes first to standard error, its controls escaped
  std::string out;     // then this to standard output, as it stands
  std::string err;     // then this to standard error, as it stands
  std::optional<ExitCode> code;  // the exit status where the end alone does not give it
};

// Removes the progress bar, prints the outcome and returns the command's exit status.
int present_outcome(TerminalHost& host, const TerminalOutcome& outcome);
