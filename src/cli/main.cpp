// photo-ledger-cli: the ledger job and the folder tools without a window.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/ledger_commands.h"
#include "cli/tool_commands.h"


int main(int argc, char** argv) {
  use_utf8_console();
  const std::vector<std::string> args = command_line_arguments(argc, argv);
  if (args.empty()) {
    print_usage();
    return 2;
  }
  if (args[0] == "count" || args[0] == "build") return run_ledger_command(args);
  if (is_tool_command(args[0])) return run_tool_command(args);
  print_usage();
  return 2;
}
