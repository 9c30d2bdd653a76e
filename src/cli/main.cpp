#include <iostream>
#include <string>
#include <vector>

#include "cli/tool_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && is_tool_command(args[0])) return run_tool_command(args);
  std::cout << "usage: photo-ledger-cli count PROJECT [--work-type NAME]\n";
  return 2;
}
