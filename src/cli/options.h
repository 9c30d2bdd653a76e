#pragma once
// The arguments after a command's verb: one operand and the options that command takes.
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"

// The work type of count, build and deliver alike: when given, it must name a first-level folder
// of the project (check_work_type), even when it is empty.
inline constexpr const char* work_type_option = "--work-type";

struct OptionTable {
  std::vector<std::string> with_value;  // such as "--work-type NAME"
  std::vector<std::string> flags;       // such as "--check"
};

struct ParsedOptions {
  std::string operand;
  std::map<std::string, std::string> values;  // the last value given for each option
  std::vector<std::string> flags;             // in the order given, so the last one can win

  bool has(const std::string& flag) const;
  const std::string* value(const std::string& option) const;  // null when not given
};

// The memory budget of a command that runs a job: its --memory-mb, else PHOTO_LEDGER_MEMORY_MB,
// else the default. Throws CommandError (a usage error) for a value that names no budget.
unsigned memory_budget(const ParsedOptions& parsed);

// Throws UsageError for an option the table does not name, an option without its value, and
// unless there is exactly one operand (a word not beginning with "-").
ParsedOptions parse_options(const Arguments& args, const OptionTable& table);
