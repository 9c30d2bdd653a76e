/*
 * Prints a job's outcome in a fixed order and picks its exit status.
 */
#include "cli/terminal_outcome.h"

#include <iostream>

#include "text/shown_text.h"

int present_outcome(TerminalHost& host, const TerminalOutcome& outcome) {
  host.clear_bar();
  if (outcome.end == End::failed && !outcome.failure.trace.empty())
    std::cerr << escape_controls_but_line_breaks(outcome.failure.trace) << "\n";
  if (!outcome.out.empty()) std::cout << outcome.out << std::flush;
  if (!outcome.err.empty()) std::cerr << outcome.err << std::flush;
  // A code set by the command wins: a rename that is done but has failures exits with exit_failed.
  return outcome.code.value_or(exit_code_of(outcome.end));
}
