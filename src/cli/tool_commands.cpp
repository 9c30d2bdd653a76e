#include "cli/tool_commands.h"

// Placeholder until the folder tools exist.
bool is_tool_command(const std::string&) { return false; }
int run_tool_command(const std::vector<std::string>&) { return 2; }
