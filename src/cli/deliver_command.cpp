#include "cli/deliver_command.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/tool_terminal_host.h"
#include "delivery/delivery_folder.h"
#include "delivery/delivery_job.h"
#include "ledger/project_file.h"
#include "text/path_text.h"
#include "tools/interrupt_signal.h"

namespace fs = std::filesystem;

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;
constexpr int exit_interrupted = 130;  // 128 + SIGINT, as shells report it

struct Options {
  std::string project;
  std::string work_type;
  std::optional<std::string> out;
  bool check = false;
};

int usage() {
  std::cerr << "usage: photo-ledger-cli deliver PROJECT [--work-type NAME] [--out DIR] [--check]\n";
  return exit_usage;
}

std::optional<Options> parse(const std::vector<std::string>& args) {
  Options o;
  bool have_project = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--work-type" && i + 1 < args.size()) {
      o.work_type = args[++i];
    } else if (a == "--out" && i + 1 < args.size()) {
      o.out = args[++i];
    } else if (a == "--check") {
      o.check = true;
    } else if (!a.empty() && a[0] != '-' && !have_project) {
      o.project = a;
      have_project = true;
    } else {
      return std::nullopt;
    }
  }
  if (!have_project) return std::nullopt;
  return o;
}

fs::path folder_path(const std::string& argument) {
  std::error_code ec;
  fs::path path = fs::absolute(path_of_utf8(argument), ec).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  return path;
}

void print_findings(const DeliveryReport& report) {
  std::cout << report_text(report.findings, report.photo_count, report.blackboard_count) << std::flush;
}

}  // namespace

int run_deliver_command(const std::vector<std::string>& args) {
  const std::optional<Options> options = parse(args);
  if (!options) return usage();
  const fs::path project = folder_path(options->project);
  std::error_code ec;
  if (!fs::is_directory(project, ec)) {
    std::cerr << "フォルダが見つかりません: " << options->project << "\n";
    return exit_usage;
  }
  if (!options->work_type.empty() && !fs::is_directory(project / path_of_utf8(options->work_type), ec)) {
    std::cerr << "フォルダが見つかりません: " << options->work_type << "\n";
    return exit_usage;
  }
  const fs::path dir = options->out ? folder_path(*options->out) : default_delivery_dir(project);
  if (lies_in_project(dir, project)) {
    std::cerr << "photo-ledger-cli: the delivery folder must lie outside the project folder: "
              << utf8_of(dir) << "\n";
    return exit_usage;
  }

  DeliveryRequest request;
  request.project = project;
  request.work_type = options->work_type;
  request.dir = dir;
  request.check_only = options->check;
  const fs::path project_file = project / path_of_utf8(project_file_name);
  try {
    if (fs::is_regular_file(project_file, ec)) {
      const ProjectData data = read_project_file(project_file);
      request.project_data.place = data.entries.kouji_kasyo;
      request.kouki = data.entries.kouki;
    }
    request.project_data.photo_class = project_photo_class(project);
  } catch (const std::exception& e) {
    std::cerr << "エラー\n" << utf8_of(project_file) << ": " << e.what() << "\n";
    return exit_failed;
  }

  InterruptCatcher ctrl_c;
  DeliveryReport report;
  {
    TerminalToolHost host(false, std::nullopt);
    report = deliver_photos(request, host);
  }
  switch (report.end) {
    case DeliveryReport::End::delivered:
      print_findings(report);
      std::cout << "電子納品データを作成しました: " << utf8_of(dir / photo_folder_name) << "\n";
      return exit_ok;
    case DeliveryReport::End::checked:
      print_findings(report);
      return exit_ok;
    case DeliveryReport::End::no_photos:
      return exit_ok;
    case DeliveryReport::End::refused:
      print_findings(report);
      std::cout << "エラーがあるため、電子納品データは作成していません。\n";
      return exit_failed;
    case DeliveryReport::End::interrupted:
      return exit_interrupted;
    case DeliveryReport::End::failed:
      break;
  }
  std::cerr << "エラー : 電子納品データの作成に失敗しました: " << report.failure << "\n";
  return exit_failed;
}
