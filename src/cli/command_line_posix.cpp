#include "cli/command_line.h"

// Elsewhere the arguments already are the bytes the user typed, UTF-8 on any sane system.
std::vector<std::string> command_line_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void use_utf8_console() {}
