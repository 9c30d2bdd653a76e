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
    case RenameReport::End::stopped:
      return stopped_exit_code();
    case RenameReport::End::no_photos:
      return exit_ok;
    case RenameReport::End::failed:
      host.tell("エラー", report.failure);
      return exit_failed;
    case RenameReport::End::finished:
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
    case BackupReport::End::stopped:
      return stopped_exit_code();
    case BackupReport::End::no_folder:
      return exit_failed;
    case BackupReport::End::finished:
    case BackupReport::End::failed:
      break;
  }
  // A terminal has no file manager of its own; the result line already names the archive.
  host.tell("バックアップファイル作成", report.result_text);
  return report.end == BackupReport::End::finished ? exit_ok : exit_failed;
}

int restore_command(const Arguments& args) {
  const ParsedOptions parsed = parse_options(args, {{}, {"--yes"}});
  InterruptCatcher catcher;
  TerminalHost host;
  const RestoreRequest request{path_of_utf8(parsed.operand)};
  const RestoreScan scan = scan_restore(request, host);
  if (scan.end == RestoreScan::End::failed) return exit_failed;
  if (scan.replaced > 0 && !host.confirm("確認", replace_question(scan.replaced), parsed.has("--yes")))
    return declined_exit_code(host, restore_cancelled_text);
  switch (unzip_with_gui_status(request, host).end) {
    case RestoreReport::End::stopped:
      return stopped_exit_code();
    case RestoreReport::End::failed:
      return exit_failed;
    case RestoreReport::End::empty:
    case RestoreReport::End::finished:
      break;
  }
  return exit_ok;
}
