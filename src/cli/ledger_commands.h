#pragma once
#include <string>
#include <vector>

// "count" and "build". `args` starts with the verb; returns the exit status.
int run_ledger_command(const std::vector<std::string>& args);
void print_usage();
