#pragma once
// The console's interrupt key (Ctrl+C, SIGINT) and the request to end (SIGTERM). While an
// InterruptCatcher lives, either signal raises a flag instead of ending the process, so a long
// run can stop between two steps and remove what it was writing; a blocking read of the
// terminal through read_line returns at once instead of waiting for the next line.
#include <optional>
#include <string>

class InterruptCatcher {
 public:
  InterruptCatcher();   // installs the handlers and lowers the flag
  ~InterruptCatcher();  // puts the previous handlers back
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // True once a signal arrived since the catcher was installed.
  static bool raised();
  // The exit status a shell reports for the signal that arrived (130 for SIGINT, 143 for
  // SIGTERM); 0 when none arrived.
  static int exit_status();
  // One line of standard input without its line break; nothing when a signal arrives first or
  // the input ends before a line.
  static std::optional<std::string> read_line();
};
