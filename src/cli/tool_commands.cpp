// "rename", "backup" and "restore": the folder tools on the terminal.
#include <filesystem>
#include <iostream>

#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/options.h"
#include "cli/project.h"
#include "cli/tool_terminal_host.h"
#include "platform/interrupt_signal.h"
#include "platform/path_text.h"
#include "tools/backup_archive.h"
#include "tools/restore_archive.h"
#include "tools/shoot_date_rename.h"

namespace {

// A question came while nobody could answer it: the run has stopped before it changed anything.
void tell_question_unanswered(const TerminalToolHost& host) {
  if (host.question_unanswered())
    std::cerr << "photo-ledger-cli: 標準入力が端末ではないため確認できません。--yes を付けると確認せずに実行します\n";
}

}  // namespace

int rename_command(const Arguments& args) {
  const ParsedOptions parsed = parse_options(args, {{}, {"--yes"}});
  const bool yes = parsed.has("--yes");
  const Project project = open_project(parsed.operand);

  InterruptCatcher catcher;
  TerminalToolHost host(yes, std::nullopt);
  const RenameReport report = rename_images_with_progress(project.folder, host);
  switch (report.end) {
    case RenameReport::End::declined:
      tell_question_unanswered(host);
      return exit_failed;
    case RenameReport::End::interrupted:
      return stopped_exit_code();
    case RenameReport::End::no_photos:
      return exit_ok;
    case RenameReport::End::failed:
      return exit_failed;
    case RenameReport::End::finished:
      break;
  }
  return report.failures.empty() ? exit_ok : exit_failed;
}

int backup_command(const Arguments& args) {
  if (args.size() != 1) throw UsageError();
  const Project project = open_project(args[0]);
  InterruptCatcher catcher;
  TerminalToolHost host(false, std::nullopt);
  const BackupReport report = create_zip_and_open_folder(project.folder, project.data.labels.title_name, host);
  if (report.end == BackupReport::End::interrupted) return stopped_exit_code();
  return report.end == BackupReport::End::finished ? exit_ok : exit_failed;
}

int restore_command(const Arguments& args) {
  const ParsedOptions parsed = parse_options(args, {{}, {"--yes"}});
  InterruptCatcher catcher;
  TerminalToolHost host(parsed.has("--yes"), path_of_utf8(parsed.operand));
  const RestoreReport report = unzip_with_gui_status(host);
  switch (report.end) {
    case RestoreReport::End::interrupted:
      return stopped_exit_code();
    case RestoreReport::End::declined:
      tell_question_unanswered(host);
      return exit_failed;
    case RestoreReport::End::failed:
      return exit_failed;
    case RestoreReport::End::cancelled:
    case RestoreReport::End::empty:
    case RestoreReport::End::finished:
      break;
  }
  return exit_ok;
}
