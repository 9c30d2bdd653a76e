#include "support/run_cli.h"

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
