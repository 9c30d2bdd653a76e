#include "cli/terminal.h"

#include <cstdio>
#include <iostream>

#include "text/shown_text.h"

// The platform seam of the command line: whether a stream is an interactive terminal.
#ifdef _WIN32
#include <io.h>
#include <windows.h>
namespace {
// A console, not any character device: the C runtime's _isatty says yes for NUL too, where no
// one can answer a question.
bool is_terminal(std::FILE* stream) {
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode) != 0;
}
}  // namespace
#else
#include <unistd.h>
namespace {
bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }
}  // namespace
#endif

namespace {
constexpr std::size_t bar_width = 30;
}  // namespace

bool stderr_is_terminal() { return is_terminal(stderr); }
bool stdin_is_terminal() { return is_terminal(stdin); }

StatusLines::StatusLines() : terminal_(stderr_is_terminal()) {}
StatusLines::~StatusLines() { clear_bar(); }

void StatusLines::clear_bar() {
  if (!bar_drawn_) return;
  // Returns to the line's start and erases to its end, which works because the bar is drawn
  // without a line break.
  std::cerr << "\r\033[K" << std::flush;
  bar_drawn_ = false;
}

void StatusLines::draw_bar() {
  // The zero check also guards the division below.
  if (!terminal_ || total_ == 0 || done_ >= total_) return;
  // Multiplying first keeps the fraction: 7 of 20 gives 210 / 20 = 10 marks, where 7 / 20 would
  // give 0.
  std::size_t filled = done_ * bar_width / total_;
  std::cerr << '[' << std::string(filled, '#') << std::string(bar_width - filled, '-') << "] " << done_ << '/'
            << total_ << std::flush;
  bar_drawn_ = true;
}

void StatusLines::print(const std::string& text) {
  clear_bar();
  std::cerr << escape_controls_but_line_breaks(text) << '\n';
  draw_bar();
  std::cerr << std::flush;
}

void StatusLines::progress(std::size_t done, std::size_t total) {
  done_ = done;
  total_ = total;
  clear_bar();
  draw_bar();
}
