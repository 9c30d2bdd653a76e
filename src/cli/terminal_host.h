#pragma once
// A job on the terminal: status lines on standard error, with a progress bar beneath them when
// that is a terminal; Ctrl+C (or SIGTERM), while an InterruptCatcher lives, is the stop
// request. The commands ask their questions and tell their results through it too.
#include <cstddef>
#include <string>

#include "cli/terminal.h"
#include "host/host.h"

// "{title}: {text}" and a line break, the text's control characters but line breaks escaped:
// how the commands tell a result or a failure on standard error.
std::string told_line(const std::string& title, const std::string& text);

class TerminalHost : public Host {
 public:
  void status(const std::string& text) override;
  void progress(std::size_t done, std::size_t total) override;
  bool stop_requested() override;

  // Removes the bar before other output.
  void clear_bar();
  // "{title}: {text}" on standard error.
  void tell(const std::string& title, const std::string& text);
  // A yes/no question, answered by `assume_yes` (--yes) or typed in; no when standard input is
  // no terminal or Ctrl+C ends the wait.
  bool confirm(const std::string& title, const std::string& text, bool assume_yes);
  // A question came while nobody could answer it (no --yes, standard input not a terminal).
  bool question_unanswered() const { return question_unanswered_; }

 private:
  StatusLines lines_;
  bool question_unanswered_ = false;
};
