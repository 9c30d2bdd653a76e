// "count" and "build": the ledger job on the terminal.
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/options.h"
#include "cli/project.h"
#include "cli/terminal.h"
#include "ledger/ledger_job.h"
#include "ledger/page_plan.h"
#include "platform/interrupt_signal.h"
#include "platform/path_text.h"
#include "text/shown_text.h"

namespace fs = std::filesystem;

namespace {

// The four editable fields, each with its option.
struct FieldOption {
  const char* name;
  std::string EntrySnapshot::*field;
};

struct LedgerOptions {
  std::string project;
  std::optional<std::string> work_type;  // all work types when not given
  std::optional<bool> shoot_date;
  std::vector<std::pair<std::string EntrySnapshot::*, std::string>> fields;  // given on the command line
};
constexpr FieldOption field_options[] = {{"--kouji-number", &EntrySnapshot::kouji_number},
                                         {"--kouji-kasyo", &EntrySnapshot::kouji_kasyo},
                                         {"--kouki", &EntrySnapshot::kouki},
                                         {"--sekousya", &EntrySnapshot::sekousya}};

// A build takes the check box and the four fields as options; a count only the work type.
LedgerOptions parse(const Arguments& args, RunKind kind) {
  OptionTable table{{work_type_option}, {}};
  if (kind == RunKind::create) {
    for (const FieldOption& option : field_options) table.with_value.push_back(option.name);
    table.flags = {"--shoot-date", "--no-shoot-date"};
  }
  const ParsedOptions parsed = parse_options(args, table);
  LedgerOptions o;
  o.project = parsed.operand;
  if (const std::string* work_type = parsed.value(work_type_option)) o.work_type = *work_type;
  if (!parsed.flags.empty()) o.shoot_date = parsed.flags.back() == "--shoot-date";
  for (const FieldOption& option : field_options)
    if (const std::string* text = parsed.value(option.name)) o.fields.emplace_back(option.field, *text);
  return o;
}

// The job on a terminal: the set-up comes from the project file and the options, status lines
// and the progress bar go to standard error, results to standard output.
class TerminalJobHost : public JobHost {
 public:
  explicit TerminalJobHost(RunSetup setup) : setup_(std::move(setup)) {}

  RunSetup run_started(RunKind) override { return setup_; }
  void pages_counted(const PageCount& count) override {
    status_.clear_bar();
    std::cout << count_info_line(count.title_pages, count.pages, count.photos) << std::flush;
  }
  void failure_traced(const std::string& trace) override {
    status_.clear_bar();
    std::cerr << escape_controls_but_line_breaks(trace) << "\n";
  }
  void finished() override { status_.clear_bar(); }
  bool shoot_date_shown() override { return setup_.shoot_date; }
  bool stop_requested() override { return InterruptCatcher::raised(); }
  bool open_ledger(const fs::path&) override { return false; }

  void status(const std::string& text) override { status_.print(text); }
  void progress(std::size_t done, std::size_t total) override { status_.progress(done, total); }
  // The only question a job asks is whether to stop; Ctrl+C already said yes.
  bool ask_yes_no(const std::string&, const std::string&) override { return true; }
  void show_info(const std::string&, const std::string& text) override {
    status_.clear_bar();
    std::cout << escape_controls_but_line_breaks(text) << "\n" << std::flush;
  }
  void show_error(const std::string& title, const std::string& text) override {
    status_.clear_bar();
    std::cerr << title << "\n" << escape_controls_but_line_breaks(text) << "\n";
  }

 private:
  RunSetup setup_;
  StatusLines status_;
};

int run_ledger_job(RunKind kind, const Arguments& args) {
  const LedgerOptions options = parse(args, kind);
  const Project project = open_project(options.project);
  if (options.work_type) check_work_type(project.folder, *options.work_type);

  JobRequest request;
  request.kind = kind;
  request.project_folder = project.folder;
  request.memory_file_name = project.file;
  request.kouji_mei = utf8_of(project.folder.filename());
  request.labels = project.data.labels;
  request.apptitle = apptitle_from_program_name(PL_GUI_NAME);

  RunSetup setup{project.data.entries, options.work_type.value_or(all_work_types),
                 options.shoot_date.value_or(project.data.shoot_date)};
  EntrySnapshot& entries = setup.entries;
  if (entries.kouji_mei.empty()) entries.kouji_mei = request.kouji_mei;
  entries.kousyu_mei.clear();
  for (const auto& [field, text] : options.fields) entries.*field = text;

  InterruptCatcher ctrl_c;
  TerminalJobHost host(std::move(setup));
  switch (create_file_list(request, host).end) {
    case JobOutcome::End::finished:
    case JobOutcome::End::no_photos:
      return exit_ok;
    case JobOutcome::End::stopped:
      return stopped_exit_code();
    case JobOutcome::End::failed:
    case JobOutcome::End::preparation_failed:
      break;
  }
  return exit_failed;
}

}  // namespace

int count_command(const Arguments& args) { return run_ledger_job(RunKind::count, args); }

int build_command(const Arguments& args) { return run_ledger_job(RunKind::create, args); }
