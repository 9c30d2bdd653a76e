#pragma once
// Runs the built photo-ledger-cli and captures what it prints (on Windows its CR LF line ends
// checked, then read as LF).
#include <functional>
#include <string>
#include <vector>

struct CliResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

CliResult run_cli(const std::vector<std::string>& args);

#ifndef _WIN32  // the child's peak memory through wait4
struct MeasuredRun {
  int exit_code = -1;
  std::string out;
  long peak_rss_kb = 0;
};
// Runs the command line, standard error discarded, and measures its peak resident memory.
MeasuredRun run_cli_measured(const std::vector<std::string>& args);
#endif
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
// The same with `at_line` called at the line instead of a signal (signal_cli_at is this with
// the signal sent there); the exit status, or -1 when the command could not be started.
int run_cli_at_line(const std::vector<std::string>& args, const std::string& line_start,
                    const std::function<void()>& at_line, SignalTimes* times = nullptr);

// The command line started in the background, standard input and output on nothing; on POSIX
// `terminal` (a descriptor) takes both instead, where the questions appear. Killed at the end
// of the object when still running.
class RunningCli {
 public:
  explicit RunningCli(const std::vector<std::string>& args, int terminal = -1);
  ~RunningCli();
  RunningCli(const RunningCli&) = delete;
  RunningCli& operator=(const RunningCli&) = delete;
  // SIGINT is Ctrl+C, SIGTERM on Windows the console's Ctrl+Break.
  void signal(int signal_number);
  // The exit status as a shell reports it.
  int exit_status();

 private:
#ifdef _WIN32
  void* process_ = nullptr;
#else
  int pid_ = -1;
#endif
  bool reaped_ = false;
};
