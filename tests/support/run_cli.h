#pragma once
// Runs the built photo-ledger-cli and captures what it prints.
#include <string>
#include <vector>

struct CliResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

CliResult run_cli(const std::vector<std::string>& args);
// Starts the command line with standard error on a pipe, reads its status lines until one
// begins with `line_start`, sends the signal (SIGINT is Ctrl+C), then drains the pipe. Returns
// the exit status.
// When the line came after the start, and the exit after the signal, in seconds.
struct SignalTimes {
  double line = -1;
  double exit = -1;
};
int signal_cli_at(const std::vector<std::string>& args, const std::string& line_start, int signal_number,
                  SignalTimes* times = nullptr);
