#include "cli/tool_commands.h"

#include <filesystem>
#include <iostream>

#include "cli/tool_terminal_host.h"
#include "ledger/project_file.h"
#include "tools/backup_archive.h"
#include "tools/interrupt_signal.h"
#include "text/path_text.h"
#include "tools/restore_archive.h"
#include "tools/shoot_date_rename.h"

namespace fs = std::filesystem;

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;
constexpr int exit_interrupted = 130;  // 128 + SIGINT, as shells report it

int usage() {
  std::cerr << "usage: photo-ledger-cli rename PROJECT [--yes]\n"
               "       photo-ledger-cli backup PROJECT\n"
               "       photo-ledger-cli restore ARCHIVE\n";
  return exit_usage;
}

bool is_folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

int not_a_folder(const std::string& argument) {
  std::cerr << "photo-ledger-cli: not a folder: " << argument << '\n';
  return exit_usage;
}

int rename_command(const std::vector<std::string>& args) {
  bool yes = false;
  std::vector<std::string> operands;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--yes")
      yes = true;
    else
      operands.push_back(args[i]);
  }
  if (operands.size() != 1) return usage();
  const fs::path project = path_of_utf8(operands[0]);
  if (!is_folder(project)) return not_a_folder(operands[0]);

  InterruptCatcher catcher;
  TerminalToolHost host(yes, std::nullopt);
  RenameReport report = rename_images_with_progress(project, host);
  switch (report.end) {
    case RenameReport::End::declined:
      if (host.question_unanswered())
        std::cerr << "photo-ledger-cli: standard input is no terminal; pass --yes to answer the "
                     "question\n";
      return exit_failed;
    case RenameReport::End::interrupted:
      return exit_interrupted;
    case RenameReport::End::no_photos:
      return exit_ok;
    case RenameReport::End::finished:
      break;
  }
  return report.failed > 0 ? exit_failed : exit_ok;
}

// The title caption of the project file, as a folder choice in the window would take it.
std::string title_name_of(const fs::path& project) {
  const fs::path file = project / path_of_utf8(project_file_name);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return LabelSet{}.title_name;
  try {
    return read_project_file(file).labels.title_name;
  } catch (const std::exception& e) {
    std::cerr << "photo-ledger-cli: project file not read (" << e.what()
              << "); the archive takes the default title\n";
    return LabelSet{}.title_name;
  }
}

int backup_command(const std::vector<std::string>& args) {
  if (args.size() != 2) return usage();
  const fs::path project = path_of_utf8(args[1]);
  if (!is_folder(project)) return not_a_folder(args[1]);
  TerminalToolHost host(false, std::nullopt);
  BackupReport report = create_zip_and_open_folder(project, title_name_of(project), host);
  return report.end == BackupReport::End::finished ? exit_ok : exit_failed;
}

int restore_command(const std::vector<std::string>& args) {
  if (args.size() != 2) return usage();
  TerminalToolHost host(false, path_of_utf8(args[1]));
  RestoreReport report = unzip_with_gui_status(host);
  return report.end == RestoreReport::End::failed ? exit_failed : exit_ok;
}

}  // namespace

bool is_tool_command(const std::string& verb) {
  return verb == "rename" || verb == "backup" || verb == "restore";
}

int run_tool_command(const std::vector<std::string>& args) {
  if (args.empty()) return usage();
  if (args[0] == "rename") return rename_command(args);
  if (args[0] == "backup") return backup_command(args);
  if (args[0] == "restore") return restore_command(args);
  return usage();
}
