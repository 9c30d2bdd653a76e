#include "cli/terminal.h"

#include <cstdio>
#include <iostream>
#include <regex>

#ifdef _WIN32
#include <io.h>
bool stderr_is_terminal() { return _isatty(_fileno(stderr)) != 0; }
#else
#include <unistd.h>
bool stderr_is_terminal() { return isatty(fileno(stderr)) != 0; }
#endif

StatusPrinter::StatusPrinter() : terminal_(stderr_is_terminal()) {}
StatusPrinter::~StatusPrinter() { settle(); }

void StatusPrinter::settle() {
  if (open_line_) std::cerr << "\n";
  open_line_ = false;
}

void StatusPrinter::print(const std::string& text) {
  if (!terminal_) {
    std::cerr << text << "\n";
    return;
  }
  static const std::regex counter(R"((\d+) / (\d+))");
  std::smatch m;
  std::string bar;
  if (std::regex_search(text, m, counter)) {
    long n = std::stol(m[1]), total = std::stol(m[2]);
    int filled = total > 0 ? static_cast<int>(30 * n / total) : 0;
    bar = "[" + std::string(filled, '#') + std::string(30 - filled, ' ') + "] ";
  }
  std::cerr << "\r\033[K" << bar << text << std::flush;
  open_line_ = true;
  if (text.find('\n') != std::string::npos) settle();
}
