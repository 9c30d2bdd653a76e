// photo-ledger-cli where a process can take another program's image: a count runs here, in a
// program that links only what a count needs (the walk, the paging plan, the project file), so
// it starts as fast as a listing of the folders; every other command is handed over, arguments
// as given, to the program of all commands beside it.
#include <iostream>
#include <string>
#include <string_view>

#include "cli/command_dispatch.h"
#include "cli/command_line.h"
#include "cli/exit_code.h"
#include "platform/allocator.h"
#include "platform/program_handoff.h"

namespace {

constexpr Command commands[] = {{"count", count_command}};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "count") {
    grow_heaps_in_large_steps();
    return run_command(commands, command_line_arguments(argc, argv));
  }
  const std::string reason = hand_over_to_program_beside(PL_CLI_ALL_COMMANDS, argv);
  std::cerr << PL_CLI_ALL_COMMANDS << " を起動できませんでした: " << reason << '\n';
  return exit_failed;
}
