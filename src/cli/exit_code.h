#pragma once
// How the command line ends: its exit statuses, named once, and the two ways a command stops
// before its work.
#include <stdexcept>
#include <string>

#include "host/job_end.h"
#include "platform/interrupt_signal.h"

enum ExitCode : int {
  exit_ok = 0,            // done, also when there was nothing to do
  exit_failed = 1,        // the job or tool failed
  exit_usage = 2,         // arguments the program does not take, or no such folder
  exit_interrupted = 130,  // stopped by Ctrl+C: 128 + SIGINT, as shells report it
  exit_terminated = 143    // stopped by SIGTERM: 128 + SIGTERM
};

// The status of a command that a signal stopped, by the signal that came.
inline ExitCode stopped_exit_code() {
  return InterruptCatcher::exit_status() == exit_terminated ? exit_terminated : exit_interrupted;
}

// The status of a job's end, unless the job says otherwise.
inline ExitCode exit_code_of(End end) {
  switch (end) {
    case End::done:
    case End::nothing_to_do:
      return exit_ok;
    case End::stopped:
      return stopped_exit_code();
    case End::failed:
      break;
  }
  return exit_failed;
}

// Arguments a command does not take; the usage text is printed.
struct UsageError {};

// A command that cannot start: its text for standard error and its exit status.
class CommandError : public std::runtime_error {
 public:
  CommandError(ExitCode code, const std::string& text) : std::runtime_error(text), code_(code) {}
  ExitCode code() const { return code_; }

 private:
  ExitCode code_;
};
