// "rename", "backup" and "restore": the folder tools on the terminal.
#include <filesystem>
#include <iostream>

#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/options.h"
#include "cli/project.h"
#include "cli/terminal_host.h"
#include "cli/terminal_outcome.h"
#include "platform/interrupt_signal.h"
#include "platform/path_text.h"
#include "tools/backup_archive.h"
#include "tools/restore_archive.h"
#include "tools/shoot_date_rename.h"

namespace {

// A question answered no, after `declined` went to the status lines: a Ctrl+C that ended the
// question stops the command; otherwise it has failed before it changed anything.
int declined_exit_code(TerminalHost& host, const char* declined) {
  host.status(declined);
  if (InterruptCatcher::raised()) return stopped_exit_code();
  // Only a question that nobody could answer gets the hint about --yes; a typed no needs none.
  if (host.question_unanswered())
    std::cerr << "photo-ledger-cli: 標準入力が端末ではないため確認できません。--yes を付けると確認せずに実行します\n";
  return exit_failed;
}

// The result or the failure, each with its title; photos that kept their names fail the
// command.
TerminalOutcome terminal_outcome(const RenameReport& report) {
  TerminalOutcome shown(report.end, report.failure);
  if (report.end == End::failed) shown.err = told_line("エラー", report.failure.text);
  if (report.end != End::done) return shown;
  shown.err = told_line(rename_failed_throughout(report) ? "エラー" : "完了", rename_report_text(report));
  if (!report.failures.empty()) shown.code = exit_failed;
  return shown;
}

// A terminal has no file manager of its own; the result line already names the archive. A
// project folder that is not there fails the command.
TerminalOutcome terminal_outcome(const BackupReport& report) {
  TerminalOutcome shown(report.end, report.failure);
  if (report.end == End::done) shown.err = told_line("バックアップファイル作成", report.result_text);
  if (report.end == End::failed) shown.err = told_line("バックアップファイル作成", report.failure.text);
  if (report.end == End::nothing_to_do) shown.code = exit_failed;
  return shown;
}

}  // namespace

int rename_command(const Arguments& args) {
  const ParsedOptions parsed = parse_options(args, {{}, {"--yes"}});
  const Project project = open_project(parsed.operand);

  InterruptCatcher catcher;
  TerminalHost host;
  if (!host.confirm("確認", rename_question, parsed.has("--yes"))) return declined_exit_code(host, rename_declined_text);
  return present_outcome(host, terminal_outcome(rename_images_with_progress({project.folder}, host)));
}

int backup_command(const Arguments& args) {
  if (args.size() != 1) throw UsageError();
  const Project project = open_project(args[0]);
  InterruptCatcher catcher;
  TerminalHost host;
  return present_outcome(host,
                         terminal_outcome(create_zip_and_open_folder({project.folder, project.data.labels.title_name}, host)));
}

int restore_command(const Arguments& args) {
  const ParsedOptions parsed = parse_options(args, {{}, {"--yes"}});
  InterruptCatcher catcher;
  TerminalHost host;
  const RestoreRequest request{path_of_utf8(parsed.operand)};
  const RestoreScan scan = scan_restore(request, host);
  // The status lines have told a failure already.
  if (scan.end == End::failed) return present_outcome(host, TerminalOutcome(scan.end, scan.failure));
  if (scan.replaced > 0 && !host.confirm("確認", replace_question(scan.replaced), parsed.has("--yes")))
    return declined_exit_code(host, restore_cancelled_text);
  const RestoreReport report = unzip_with_gui_status(request, host);
  return present_outcome(host, TerminalOutcome(report.end, report.failure));
}
