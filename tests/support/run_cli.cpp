/*
 * Starts the command line built at PL_CLI_PATH as a child process and reports its exit code with
 * its output, timings or peak memory. run_cli goes through the shell and waits for it; the others
 * fork and become the command through exec_cli, so the pid they hold is the command's own and
 * signals and measurements reach it directly. run_cli_at_line and signal_cli_at share run_at_line
 * and differ only in the callback they pass.
 */
#include "support/run_cli.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace {

// For the shell, where only a single quote is special inside single quotes: it closes the string,
// adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// In a forked child: becomes the command line with `args`.
[[noreturn]] void exec_cli(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(PL_CLI_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(PL_CLI_PATH, argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
  // the test process, which would otherwise run or be flushed twice.
  _exit(127);
}

}  // namespace

CliResult run_cli(const std::vector<std::string>& args) {
  TempDir capture;
  std::string command = quoted(PL_CLI_PATH);
  for (const auto& a : args) command += " " + quoted(a);
  auto out = capture.path() / "out", err = capture.path() / "err";
  // With standard input on /dev/null, a read ends at once instead of waiting for the keyboard.
  command += " </dev/null >" + quoted(out.string()) + " 2>" + quoted(err.string());
  int status = std::system(command.c_str());
  CliResult r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

namespace {

// run_cli_at_line with the child's process id handed to `at_line`.
int run_at_line(const std::vector<std::string>& args, const std::string& line_start,
                const std::function<void(pid_t)>& at_line, SignalTimes* times) {
  using clock = std::chrono::steady_clock;
  const clock::time_point start = clock::now();
  clock::time_point reached = start;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_fds[1], 2);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::freopen("/dev/null", "w", stdout);
    exec_cli(args);
  }
  // While the parent kept its own write end open, fgets would wait on after the child's exit and
  // see no end of file.
  close(pipe_fds[1]);
  FILE* err = fdopen(pipe_fds[0], "r");
  char line[4096];
  bool done = false;
  // The child blocks once the pipe is full, so it cannot finish before at_line has acted.
  while (std::fgets(line, sizeof line, err)) {
    // Only the first matching line acts; later ones are still read, so the child does not block on
    // a full pipe.
    if (!done && std::string(line).starts_with(line_start)) {
      reached = clock::now();
      at_line(child);
      done = true;
    }
  }
  std::fclose(err);
  int status = 0;
  waitpid(child, &status, 0);
  // When the line did not come, `times` keeps the values the caller gave it.
  if (times != nullptr && done) {
    times->line = std::chrono::duration<double>(reached - start).count();
    times->exit = std::chrono::duration<double>(clock::now() - reached).count();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int run_cli_at_line(const std::vector<std::string>& args, const std::string& line_start,
                    const std::function<void()>& at_line, SignalTimes* times) {
  return run_at_line(args, line_start, [&](pid_t) { at_line(); }, times);
}

int signal_cli_at(const std::vector<std::string>& args, const std::string& line_start, int signal_number,
                  SignalTimes* times) {
  return run_at_line(args, line_start, [&](pid_t child) { kill(child, signal_number); }, times);
}

RunningCli::RunningCli(const std::vector<std::string>& args, int terminal) {
  pid_ = fork();
  if (pid_ == 0) {
    int in = terminal >= 0 ? terminal : open("/dev/null", O_RDONLY);
    int out = terminal >= 0 ? terminal : open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    exec_cli(args);
  }
}

RunningCli::~RunningCli() {
  // Once waited for, the pid may belong to another process, so it must not be killed here.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void RunningCli::signal(int signal_number) { kill(pid_, signal_number); }

int RunningCli::exit_status() {
  int status = 0;
  waitpid(pid_, &status, 0);
  reaped_ = true;
  // A child ended by SIGINT (2) gives 130.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

MeasuredRun run_cli_measured(const std::vector<std::string>& args) {
  TempDir capture;
  const std::filesystem::path out = capture.path() / "out";
  const pid_t child = fork();
  if (child == 0) {
    std::freopen(out.c_str(), "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    exec_cli(args);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, whatever other children the test program has run.
  wait4(child, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), usage.ru_maxrss};
}
