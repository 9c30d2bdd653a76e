// What "count" and "build" share: the ledger job on the terminal.
#include "cli/ledger_command.h"

#include <optional>
#include <utility>
#include <vector>

#include "cli/exit_code.h"
#include "cli/options.h"
#include "cli/project.h"
#include "cli/terminal_host.h"
#include "cli/terminal_outcome.h"
#include "host/memory_budget.h"
#include "ledger/layout_choice.h"
#include "platform/interrupt_signal.h"
#include "platform/path_text.h"
#include "text/shown_text.h"

namespace fs = std::filesystem;

namespace {

// The four editable fields, each with its option.
struct FieldOption {
  const char* name;
  // A pointer to member lets one table serve both for naming the options and for writing each text
  // into its field.
  std::string EntrySnapshot::*field;
};

constexpr const char* layout_option = "--layout";

struct LedgerOptions {
  std::string project;
  std::optional<std::string> work_type;  // all work types when not given
  std::optional<std::string> layout;     // the project file's when not given
  // Unset when neither flag was given, which leaves the decision to the project file.
  std::optional<bool> shoot_date;
  bool pdf = false, xlsx = false;  // neither: the PDF alone
  unsigned memory_mb = default_memory_mb;
  // Kept apart from the project file's entries, because run_ledger_job writes them over those at
  // the end.
  std::vector<std::pair<std::string EntrySnapshot::*, std::string>> fields;  // given on the command line
};
constexpr FieldOption field_options[] = {{"--kouji-number", &EntrySnapshot::kouji_number},
                                         {"--kouji-kasyo", &EntrySnapshot::kouji_kasyo},
                                         {"--kouki", &EntrySnapshot::kouki},
                                         {"--sekousya", &EntrySnapshot::sekousya}};

// A build takes the check box and the four fields as options; a count only the work type and
// the layout.
LedgerOptions parse(const Arguments& args, RunKind kind) {
  OptionTable table{{work_type_option, layout_option}, {}};
  if (kind == RunKind::create) {
    for (const FieldOption& option : field_options) table.with_value.push_back(option.name);
    table.with_value.push_back(memory_mb_option);
    table.flags = {"--shoot-date", "--no-shoot-date", "--pdf", "--xlsx"};
  }
  const ParsedOptions parsed = parse_options(args, table);
  LedgerOptions o;
  // Only a build's table holds the memory option, so a count keeps the default.
  if (kind == RunKind::create) o.memory_mb = memory_budget(parsed);
  o.project = parsed.operand;
  if (const std::string* work_type = parsed.value(work_type_option)) o.work_type = *work_type;
  if (const std::string* layout = parsed.value(layout_option)) o.layout = *layout;
  for (const std::string& flag : parsed.flags) {
    // With both flags present the later one in the list wins: --shoot-date followed by
    // --no-shoot-date leaves false.
    if (flag == "--shoot-date" || flag == "--no-shoot-date") o.shoot_date = flag == "--shoot-date";
    if (flag == "--pdf") o.pdf = true;
    if (flag == "--xlsx") o.xlsx = true;
  }
  for (const FieldOption& option : field_options)
    if (const std::string* text = parsed.value(option.name)) o.fields.emplace_back(option.field, *text);
  return o;
}

// Results go to standard output, failures with their trace to standard error.
TerminalOutcome terminal_outcome(RunKind kind, const LedgerOutcome& outcome) {
  TerminalOutcome shown(outcome.end, outcome.failure);
  switch (outcome.end) {
    case End::done:
      // A count's text is written as it is, with no line break added. A finished build falls
      // through to the escaped text that a job with nothing to do also uses.
      if (kind == RunKind::count) {
        shown.out = outcome.text;  // the info line, with its own line breaks
        break;
      }
      [[fallthrough]];
    case End::nothing_to_do:
      shown.out = escape_controls_but_line_breaks(outcome.text) + "\n";
      break;
    case End::failed:
      shown.err = "エラー\n" + escape_controls_but_line_breaks(outcome.failure.text) + "\n";
      break;
    case End::stopped:
      break;
  }
  return shown;
}

}  // namespace

// Works in the order parse, open, check, build the request, run. Everything that can refuse the
// command comes before the job, so a bad option, work type or layout stops it with nothing
// started.
int run_ledger_job(RunKind kind, const Arguments& args, LedgerJob job) {
  const LedgerOptions options = parse(args, kind);
  const Project project = open_project(options.project);
  if (options.work_type) check_work_type(project.folder, *options.work_type);
  const LedgerLayout* layout = nullptr;
  try {
    // A name given with --layout goes before the project file's. The pointer carries the result
    // out of the try block, and the layout is copied into the request below.
    layout = &chosen_layout(options.layout ? options.layout : project.data.layout_name);
  } catch (const std::runtime_error& e) {
    // A bad layout name ends with the failed status, not the usage one, and keeps the text of the
    // original exception.
    throw CommandError(exit_failed, e.what());
  }

  LedgerRequest request;
  request.kind = kind;
  request.project_folder = project.folder;
  request.memory_file_name = project.file;
  request.kouji_mei = utf8_of(project.folder.filename());
  request.labels = project.data.labels;
  request.apptitle = apptitle_from_program_name(PL_GUI_NAME);

  request.entries = project.data.entries;
  request.work_type = options.work_type.value_or(all_work_types);
  request.shoot_date = options.shoot_date.value_or(project.data.shoot_date);
  request.photo_entries = project.data.photo_entries;
  request.layout = *layout;
  request.xlsx = options.xlsx;
  // The PDF is left out only when --xlsx stands alone: no flag gives the PDF, --xlsx gives only
  // the workbook, and --pdf --xlsx gives both.
  request.pdf = options.pdf || !options.xlsx;
  request.memory_mb = options.memory_mb;
  EntrySnapshot& entries = request.entries;
  // The folder's name stands in only when the project file leaves this field empty.
  if (entries.kouji_mei.empty()) entries.kouji_mei = request.kouji_mei;
  // The project file's work type is dropped, so the run's choice comes from request.work_type
  // alone.
  entries.kousyu_mei.clear();
  // Must follow the copy of the project file's entries, or that copy would undo it. An empty text
  // given as an option also replaces the stored one.
  for (const auto& [field, text] : options.fields) entries.*field = text;

  // Created after the last check that throws and kept until the outcome is shown, so a stop signal
  // during the job is caught and can decide the exit status.
  InterruptCatcher ctrl_c;
  TerminalHost host;
  return present_outcome(host, terminal_outcome(kind, job(request, host)));
}

