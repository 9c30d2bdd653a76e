/*
 * Puts a job's messages, progress and questions on standard error. Text written past StatusLines,
 * as in tell and confirm, needs the bar cleared first, or it would land on the bar's line.
 */
#include "cli/terminal_host.h"

#include <iostream>
#include <optional>

#include "platform/interrupt_signal.h"
#include "text/shown_text.h"

void TerminalHost::status(const std::string& text) { lines_.print(text); }

void TerminalHost::progress(std::size_t done, std::size_t total) { lines_.progress(done, total); }

bool TerminalHost::stop_requested() { return InterruptCatcher::raised(); }

void TerminalHost::clear_bar() { lines_.clear_bar(); }

std::string told_line(const std::string& title, const std::string& text) {
  return title + ": " + escape_controls_but_line_breaks(text) + '\n';
}

void TerminalHost::tell(const std::string& title, const std::string& text) {
  lines_.clear_bar();
  std::cerr << told_line(title, text) << std::flush;
}

bool TerminalHost::confirm(const std::string& title, const std::string& text, bool assume_yes) {
  if (assume_yes) return true;
  // Comes after assume_yes, so --yes works with piped input. The flag lets the caller tell this no
  // from a typed one.
  if (!stdin_is_terminal()) {
    question_unanswered_ = true;
    return false;
  }
  lines_.clear_bar();
  std::cerr << title << ": " << escape_controls_but_line_breaks(text) << " [y/N] " << std::flush;
  // Ctrl+C ends the wait for the answer.
  const std::optional<std::string> answer = InterruptCatcher::read_line();
  // An interrupt outweighs a line already read. Any other spelling, such as "YES" or an empty
  // line, is a no.
  if (!answer || InterruptCatcher::raised()) return false;
  return *answer == "y" || *answer == "Y" || *answer == "yes" || *answer == "Yes";
}
