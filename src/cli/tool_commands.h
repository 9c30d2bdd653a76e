#pragma once
#include <string>
#include <vector>

// "rename", "backup" and "restore" of the command line. `args` starts with the verb.
bool is_tool_command(const std::string& verb);
// Returns the process's exit status.
int run_tool_command(const std::vector<std::string>& args);
