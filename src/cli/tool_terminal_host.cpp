#include "cli/tool_terminal_host.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#define PL_ISATTY _isatty
#define PL_FILENO _fileno
#else
#include <unistd.h>
#define PL_ISATTY isatty
#define PL_FILENO fileno
#endif

#include "tools/interrupt_signal.h"

namespace {

bool is_terminal(std::FILE* stream) { return PL_ISATTY(PL_FILENO(stream)) != 0; }

constexpr std::size_t bar_width = 30;

}  // namespace

bool stdin_is_terminal() { return is_terminal(stdin); }

TerminalToolHost::TerminalToolHost(bool assume_yes, std::optional<std::filesystem::path> archive)
    : assume_yes_(assume_yes), archive_(std::move(archive)), bar_on_terminal_(is_terminal(stderr)) {}

TerminalToolHost::~TerminalToolHost() { clear_bar(); }

void TerminalToolHost::clear_bar() {
  if (!bar_drawn_) return;
  std::cerr << "\r\033[K" << std::flush;
  bar_drawn_ = false;
}

void TerminalToolHost::draw_bar() {
  if (!bar_on_terminal_ || total_ == 0) return;
  std::size_t filled = done_ * bar_width / total_;
  std::cerr << '[' << std::string(filled, '#') << std::string(bar_width - filled, '-') << "] "
            << done_ << '/' << total_ << std::flush;
  bar_drawn_ = true;
}

void TerminalToolHost::status(const std::string& text) {
  clear_bar();
  std::cerr << text << '\n';
  // The bar stays beneath the lines until the run is over.
  if (done_ < total_) draw_bar();
  std::cerr << std::flush;
}

void TerminalToolHost::progress(std::size_t done, std::size_t total) {
  done_ = done;
  total_ = total;
}

bool TerminalToolHost::ask_yes_no(const std::string& title, const std::string& text) {
  if (assume_yes_) return true;
  if (!stdin_is_terminal()) {
    question_unanswered_ = true;
    return false;
  }
  clear_bar();
  std::cerr << title << ": " << text << " [y/N] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
}

void TerminalToolHost::show_info(const std::string& title, const std::string& text) {
  clear_bar();
  std::cerr << title << ": " << text << '\n' << std::flush;
}

bool TerminalToolHost::interrupted() { return InterruptCatcher::raised(); }

// A terminal has no file manager of its own; the result line already names the archive.
void TerminalToolHost::show_in_file_manager(const std::filesystem::path&) {}

std::optional<std::filesystem::path> TerminalToolHost::choose_zip_file(
    const std::string&, const std::vector<FileFilter>&) {
  return archive_;
}
