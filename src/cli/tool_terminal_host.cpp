/*
 * Serves the folder tools on a terminal, with the two constructor values taking the place of
 * dialogs: one answers questions, the other is the file choice. Text written straight to standard
 * error clears the bar of lines_ first.
 */
#include "cli/tool_terminal_host.h"

#include <iostream>

#include "platform/interrupt_signal.h"
#include "text/shown_text.h"

TerminalToolHost::TerminalToolHost(bool assume_yes, std::optional<std::filesystem::path> archive)
    : assume_yes_(assume_yes), archive_(std::move(archive)) {}

void TerminalToolHost::status(const std::string& text) { lines_.print(text); }

void TerminalToolHost::progress(std::size_t done, std::size_t total) { lines_.progress(done, total); }

bool TerminalToolHost::ask_yes_no(const std::string& title, const std::string& text) {
  // Looked at before the terminal check, so a run with --yes and no terminal gets its yes and
  // leaves question_unanswered_ false.
  if (assume_yes_) return true;
  if (!stdin_is_terminal()) {
    question_unanswered_ = true;
    return false;
  }
  lines_.clear_bar();
  std::cerr << title << ": " << escape_controls_but_line_breaks(text) << " [y/N] " << std::flush;
  // Ctrl+C ends the wait for the answer.
  const std::optional<std::string> answer = InterruptCatcher::read_line();
  // Once a stop is raised, even a typed y counts as no.
  if (!answer || InterruptCatcher::raised()) return false;
  return *answer == "y" || *answer == "Y" || *answer == "yes" || *answer == "Yes";
}

void TerminalToolHost::show_info(const std::string& title, const std::string& text) {
  lines_.clear_bar();
  std::cerr << title << ": " << escape_controls_but_line_breaks(text) << '\n' << std::flush;
}

void TerminalToolHost::show_error(const std::string& title, const std::string& text) { show_info(title, text); }

bool TerminalToolHost::interrupted() { return InterruptCatcher::raised(); }

// A terminal has no file manager of its own; the result line already names the archive.
void TerminalToolHost::show_in_file_manager(const std::filesystem::path&) {}

// The title and filters go unused, since the archive was settled at construction. It is returned
// as a copy, so a second call gives the same answer.
std::optional<std::filesystem::path> TerminalToolHost::choose_zip_file(
    const std::string&, const std::vector<FileFilter>&) {
  return archive_;
}
