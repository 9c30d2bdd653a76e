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
