#pragma once
// The console's interrupt key (Ctrl+C, SIGINT). While an InterruptCatcher lives, the signal
// raises a flag instead of ending the process, so a long run can stop between two files.

class InterruptCatcher {
 public:
  InterruptCatcher();   // installs the handler and lowers the flag
  ~InterruptCatcher();  // puts the previous handler back
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // True once the signal arrived since the catcher was installed.
  static bool raised();
};
