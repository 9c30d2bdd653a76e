// "rename", "backup" and "restore": the folder tools on the terminal.
#include <filesystem>
#include <iostream>

#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/options.h"
#include "cli/project.h"
#include "cli/terminal_host.h"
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
  if (host.question_unanswered())
    std::cerr << "photo-ledger-cli: 標準入力が端末ではないため確認できません。--yes を付けると確認せずに実行します\n";
  return exit_failed;
}

}  // namespace

int rename_command(const Arguments& args) {
  const ParsedOptions parsed = parse_options(args, {{}, {"--yes"}});
  const Project project = open_project(parsed.operand);

  InterruptCatcher catcher;
  TerminalHost host;
  if (!host.confirm("確認", rename_question, parsed.has("--yes"))) return declined_exit_code(host, rename_declined_text);
  const RenameReport report = rename_images_with_progress({project.folder}, host);
  switch (report.end) {
    case End::stopped:
      return stopped_exit_code();
    case End::nothing_to_do:
      return exit_ok;
    case End::failed:
      host.tell("エラー", report.failure);
      return exit_failed;
    case End::done:
      break;
  }
  host.tell(rename_failed_throughout(report) ? "エラー" : "完了", rename_report_text(report));
  return report.failures.empty() ? exit_ok : exit_failed;
}

int backup_command(const Arguments& args) {
  if (args.size() != 1) throw UsageError();
  const Project project = open_project(args[0]);
  InterruptCatcher catcher;
  TerminalHost host;
  const BackupReport report = create_zip_and_open_folder({project.folder, project.data.labels.title_name}, host);
  switch (report.end) {
    case End::stopped:
      return stopped_exit_code();
    case End::nothing_to_do:
      return exit_failed;
    case End::done:
    case End::failed:
      break;
  }
  // A terminal has no file manager of its own; the result line already names the archive.
  host.tell("バックアップファイル作成", report.result_text);
  return report.end == End::done ? exit_ok : exit_failed;
}

int restore_command(const Arguments& args) {
  const ParsedOptions parsed = parse_options(args, {{}, {"--yes"}});
  InterruptCatcher catcher;
  TerminalHost host;
  const RestoreRequest request{path_of_utf8(parsed.operand)};
  const RestoreScan scan = scan_restore(request, host);
  if (scan.end == End::failed) return exit_failed;
  if (scan.replaced > 0 && !host.confirm("確認", replace_question(scan.replaced), parsed.has("--yes")))
    return declined_exit_code(host, restore_cancelled_text);
  switch (unzip_with_gui_status(request, host).end) {
    case End::stopped:
      return stopped_exit_code();
    case End::failed:
      return exit_failed;
    case End::nothing_to_do:
    case End::done:
      break;
  }
  return exit_ok;
}
