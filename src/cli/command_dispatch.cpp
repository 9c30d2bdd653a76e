/*
 * Looks up the first argument in the given table and runs the matching command with the arguments
 * after it. Both ways a command can refuse to start end here as text on standard error and an exit
 * status; other exceptions pass on to the caller.
 */
#include "cli/command_dispatch.h"

#include <iostream>

#include "cli/exit_code.h"
#include "text/shown_text.h"

namespace {

// The one usage text, for every command.
constexpr const char* usage_text =
    "usage: photo-ledger-cli count PROJECT [--work-type NAME] [--layout NAME]\n"
    "       photo-ledger-cli build PROJECT [--work-type NAME] [--layout NAME] [--shoot-date|--no-shoot-date]\n"
    "                        [--kouji-number T] [--kouji-kasyo T] [--kouki T] [--sekousya T] [--pdf] [--xlsx]\n"
    "                        [--memory-mb N]\n"
    "       photo-ledger-cli rename PROJECT [--yes]\n"
    "       photo-ledger-cli backup PROJECT\n"
    "       photo-ledger-cli restore ARCHIVE [--yes]\n"
    "       photo-ledger-cli deliver PROJECT [--work-type NAME] [--out DIR] [--check] [--memory-mb N]\n";

}  // namespace

int run_command(std::span<const Command> commands, const Arguments& args) {
  try {
    if (!args.empty())
      for (const Command& command : commands)
        if (args[0] == command.verb) return command.run(Arguments(args.begin() + 1, args.end()));
    // Reached with no arguments or an unknown verb; throwing takes the same path as a command that
    // refuses its arguments.
    throw UsageError();
  } catch (const UsageError&) {
    std::cerr << usage_text;
    return exit_usage;
  } catch (const CommandError& e) {
    std::cerr << escape_controls_but_line_breaks(e.what()) << '\n';
    return e.code();
  }
}
