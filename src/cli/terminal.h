#pragma once
// The command line's terminal: status lines on standard error, with a progress bar beneath
// them while a run goes on, when standard error is an interactive terminal.
#include <cstddef>
#include <string>

bool stderr_is_terminal();
bool stdin_is_terminal();

class StatusLines {
 public:
  StatusLines();
  ~StatusLines();  // removes the bar
  StatusLines(const StatusLines&) = delete;
  StatusLines& operator=(const StatusLines&) = delete;

  // A status line; the control characters of names in it show as "\x1b" escapes.
  void print(const std::string& text);
  // `done` of `total` items; the bar shows until the last one is done.
  void progress(std::size_t done, std::size_t total);
  // Removes the bar before other output.
  void clear_bar();

 private:
  void draw_bar();

  bool terminal_;
  bool bar_drawn_ = false;
  std::size_t done_ = 0;
  std::size_t total_ = 0;
};
