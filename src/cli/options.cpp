/*
 * Sorts the words after a verb into one operand, options with values and flags, as the command's
 * own table allows, and settles a job's memory budget from the result.
 */
#include "cli/options.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "cli/exit_code.h"
#include "host/memory_budget.h"

namespace {

bool names(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

bool ParsedOptions::has(const std::string& flag) const { return names(flags, flag); }

const std::string* ParsedOptions::value(const std::string& option) const {
  const auto it = values.find(option);
  return it == values.end() ? nullptr : &it->second;
}

unsigned memory_budget(const ParsedOptions& parsed) {
  // The environment is read only when the option is absent, so a bad variable cannot fail a
  // command that was given a good --memory-mb.
  if (const std::string* text = parsed.value(memory_mb_option)) {
    if (const std::optional<unsigned> mb = memory_mb_of_text(*text)) return *mb;
    throw CommandError(exit_usage, bad_memory_mb_text(memory_mb_option, *text));
  }
  try {
    return memory_mb_of_environment();
  } catch (const std::invalid_argument& e) {
    throw CommandError(exit_usage, e.what());
  }
}

ParsedOptions parse_options(const Arguments& args, const OptionTable& table) {
  ParsedOptions parsed;
  bool have_operand = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // The next word is taken whatever it looks like: "--work-type --check" gives the value
    // "--check". An option in last place fails the bound test and ends in the throw below.
    if (names(table.with_value, word) && i + 1 < args.size()) {
      parsed.values[word] = args[++i];
    } else if (names(table.flags, word)) {
      parsed.flags.push_back(word);
    } else if (!word.empty() && word[0] != '-' && !have_operand) {
      parsed.operand = word;
      have_operand = true;
    } else {
      throw UsageError();
    }
  }
  if (!have_operand) throw UsageError();
  return parsed;
}
