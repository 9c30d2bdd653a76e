#pragma once
// The program's main for a table of commands: the verb's command run, the usage text and the
// exit statuses of both the whole program and its front for counts.
#include <span>

#include "cli/commands.h"

struct Command {
  const char* verb;
  int (*run)(const Arguments& args);
};

// Runs the command of `commands` that `args` names by its first word; the usage text and exit
// status 2 when none does or it refuses its arguments, a CommandError's text and status.
int run_command(std::span<const Command> commands, const Arguments& args);
