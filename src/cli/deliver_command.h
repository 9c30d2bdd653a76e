#pragma once
#include <string>
#include <vector>

// "deliver PROJECT [--work-type NAME] [--out DIR] [--check]": the electronic delivery of the
// ledger's photos. `args` starts with the verb; returns the process's exit status.
int run_deliver_command(const std::vector<std::string>& args);
