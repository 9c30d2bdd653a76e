#pragma once
#include <string>

// Whether standard error is an interactive terminal (progress bars only there).
bool stderr_is_terminal();

// Status lines on standard error: one line each, or one line redrawn in place on a terminal,
// with a progress bar when the text carries "n / total".
class StatusPrinter {
 public:
  StatusPrinter();
  ~StatusPrinter();
  void print(const std::string& text);
  // Ends a line redrawn in place, before other output.
  void settle();

 private:
  bool terminal_;
  bool open_line_ = false;
};
