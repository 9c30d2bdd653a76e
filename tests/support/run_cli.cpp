#include "support/run_cli.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace {

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

CliResult run_cli(const std::vector<std::string>& args) {
  TempDir capture;
  std::string command = quoted(PL_CLI_PATH);
  for (const auto& a : args) command += " " + quoted(a);
  auto out = capture.path() / "out", err = capture.path() / "err";
  command += " </dev/null >" + quoted(out.string()) + " 2>" + quoted(err.string());
  int status = std::system(command.c_str());
  CliResult r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

int signal_cli_at(const std::vector<std::string>& args, const std::string& line_start, int signal_number,
                  SignalTimes* times) {
  using clock = std::chrono::steady_clock;
  const clock::time_point start = clock::now();
  clock::time_point signalled = start;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_fds[1], 2);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::freopen("/dev/null", "w", stdout);
    std::vector<char*> argv{const_cast<char*>(PL_CLI_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(PL_CLI_PATH, argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  FILE* err = fdopen(pipe_fds[0], "r");
  char line[4096];
  bool sent = false;
  // The child blocks once the pipe is full, so it cannot finish before the signal arrives.
  while (std::fgets(line, sizeof line, err)) {
    if (!sent && std::string(line).starts_with(line_start)) {
      signalled = clock::now();
      kill(child, signal_number);
      sent = true;
    }
  }
  std::fclose(err);
  int status = 0;
  waitpid(child, &status, 0);
  if (times != nullptr && sent) {
    times->line = std::chrono::duration<double>(signalled - start).count();
    times->exit = std::chrono::duration<double>(clock::now() - signalled).count();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

