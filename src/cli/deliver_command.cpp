// "deliver": the electronic delivery of the ledger's photos, with the inspector's checks.
#include <filesystem>
#include <optional>

#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/options.h"
#include "cli/project.h"
#include "cli/terminal_host.h"
#include "cli/terminal_outcome.h"
#include "delivery/delivery_folder.h"
#include "delivery/delivery_job.h"
#include "host/memory_budget.h"
#include "platform/interrupt_signal.h"
#include "platform/path_text.h"
#include "text/shown_text.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string project;
  std::optional<std::string> work_type;  // all work types when not given
  std::optional<std::string> out;
  bool check = false;
  unsigned memory_mb = default_memory_mb;
};

// The table's first list names the options that take a value, the second the bare flags. The work
// type and output folder stay unset when not given, so request_for can tell a missing option from
// a given one.
Options parse(const Arguments& args) {
  const ParsedOptions parsed = parse_options(args, {{work_type_option, "--out", memory_mb_option}, {"--check"}});
  Options o;
  o.memory_mb = memory_budget(parsed);
  o.project = parsed.operand;
  if (const std::string* work_type = parsed.value(work_type_option)) o.work_type = *work_type;
  if (const std::string* out = parsed.value("--out")) o.out = *out;
  o.check = parsed.has("--check");
  return o;
}

// Merges the options with the project file's data. A given work type is checked against the
// project folder first, and an output folder inside the project throws, so neither mistake gets as
// far as starting the job.
DeliveryRequest request_for(const Options& options, const Project& project) {
  if (options.work_type) check_work_type(project.folder, *options.work_type);
  DeliveryRequest request;
  request.project = project.folder;
  // An empty name stands for all work types, the meaning of a missing --work-type.
  request.work_type = options.work_type.value_or("");
  request.dir = options.out ? absolute_folder(*options.out) : default_delivery_dir(project.folder);
  // Tested on the resolved folder, so the default is covered as well as one given with --out.
  if (lies_in_project(request.dir, project.folder))
    throw CommandError(exit_usage, "photo-ledger-cli: 電子納品の出力先は工事名称フォルダの外にしてください: " +
                                       utf8_of(request.dir));
  request.check_only = options.check;
  request.project_data.place = project.data.entries.kouji_kasyo;
  request.kouki = project.data.entries.kouki;
  request.project_data.photo_class = project.data.photo_class;
  request.project_data.photo_class_named = project.data.photo_class_named;
  request.outside_period = project.data.outside_period;
  request.project_data.major_class = project.data.major_class;
  request.photo_entries = project.data.photo_entries;
  request.memory_mb = options.memory_mb;
  return request;
}

// The findings on standard output, with the end; a refusal fails the command, an output
// folder that overlaps the project is a usage error.
TerminalOutcome terminal_outcome(const fs::path& dir, const DeliveryReport& report) {
  // Starts from the job's end and failure; only the overlapping case and the failure at the bottom
  // set the exit code themselves.
  TerminalOutcome shown(report.end, report.failure);
  const std::string findings =
      report_text(report.findings, report.photo_count, report.blackboard_count, report.drawing_count,
                  report.delivery_bytes);
  switch (report.kind) {
    case DeliveryReport::Kind::delivered:
      shown.out = findings + delivered_text + ": " + escape_controls(utf8_of(dir / photo_folder_name)) + "\n";
      return shown;
    case DeliveryReport::Kind::checked:
      shown.out = findings;
      return shown;
    case DeliveryReport::Kind::refused:
      shown.out = findings + refused_text + "\n";
      return shown;
    // The job can report an overlap too, after the check in request_for has passed; both end with
    // the usage status.
    case DeliveryReport::Kind::overlapping:
      shown.err = "photo-ledger-cli: " + report.failure.text + "\n";
      shown.code = exit_usage;
      return shown;
    case DeliveryReport::Kind::other:
      break;
  }
  // A run that was stopped or had nothing to do has no error to tell, so it keeps the status of
  // its end. Whatever is left counts as a failure.
  if (report.end == End::nothing_to_do || report.end == End::stopped) return shown;
  shown.err = "エラー : 電子納品データの作成に失敗しました: " + escape_controls_but_line_breaks(report.failure.text) + "\n";
  shown.code = exit_failed;
  return shown;
}

}  // namespace

int deliver_command(const Arguments& args) {
  const Options options = parse(args);
  const Project project = open_project(options.project);
  const DeliveryRequest request = request_for(options, project);

  // Lives until the outcome has been presented, so Ctrl+C is caught for the whole job. Wrong
  // arguments or an unusable project throw before it exists.
  InterruptCatcher ctrl_c;
  TerminalHost host;
  return present_outcome(host, terminal_outcome(request.dir, deliver_photos(request, host)));
}
