#include "cli/ledger_commands.h"

#include <iostream>
#include <map>
#include <optional>

#include "cli/terminal.h"
#include "ledger/ledger_job.h"
#include "ledger/project_file.h"
#include "text/path_text.h"
#include "tools/interrupt_signal.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  int calcflag = count_run;
  fs::path project;
  std::string work_type = all_work_types;
  std::optional<bool> shoot_date;
  std::map<std::string, std::string> fields;  // option name -> text
};

// The window's reads and dialogs, answered from the command line and the project file.
class TerminalJobHost : public JobHost {
 public:
  TerminalJobHost(EntrySnapshot entries, std::string work_type, bool shoot_date)
      : entries_(std::move(entries)), work_type_(std::move(work_type)), shoot_date_(shoot_date) {}

  EntrySnapshot entry_snapshot() override { return entries_; }
  std::string work_type_text() override { return work_type_; }
  bool shoot_date_checked() override { return shoot_date_; }
  bool abort_requested() override { return InterruptCatcher::raised(); }
  // Never reached: the stop question is always answered yes.
  void clear_abort_request() override {}
  void disable_inputs_for_create_run() override {}
  void enable_inputs_after_create_run() override {}
  void show_stop_caption() override {}
  void set_kousyu_field(const std::string&) override {}
  void set_info_line(const std::string& text) override {
    status_.clear_bar();
    std::cout << text << std::flush;
  }
  void store_job_settings(const std::string&, bool) override {}
  void job_finished() override { status_.clear_bar(); }
  void status(const std::string& text) override { status_.print(text); }
  void progress(std::size_t done, std::size_t total) override { status_.progress(done, total); }
  // The only question a job asks is whether to stop; Ctrl+C already said yes.
  bool ask_yes_no(const std::string&, const std::string&) override { return true; }
  void show_info(const std::string&, const std::string& text) override {
    status_.clear_bar();
    std::cout << text << "\n" << std::flush;
  }
  void show_error(const std::string& title, const std::string& text) override {
    status_.clear_bar();
    std::cerr << title << "\n" << text << "\n";
  }
  bool open_ledger(const fs::path&) override { return false; }

 private:
  EntrySnapshot entries_;
  std::string work_type_;
  bool shoot_date_;
  StatusLines status_;
};

const char* usage_text =
    "usage: photo-ledger-cli count PROJECT [--work-type NAME]\n"
    "       photo-ledger-cli build PROJECT [--work-type NAME] [--shoot-date|--no-shoot-date]\n"
    "                        [--kouji-number T] [--kouji-kasyo T] [--kouki T] [--sekousya T]\n"
    "       photo-ledger-cli rename PROJECT [--yes]\n"
    "       photo-ledger-cli backup PROJECT\n"
    "       photo-ledger-cli restore ARCHIVE\n"
    "       photo-ledger-cli deliver PROJECT [--work-type NAME] [--out DIR] [--check]\n";

std::optional<Options> parse(const std::vector<std::string>& args) {
  Options o;
  o.calcflag = args[0] == "build" ? create_run : count_run;
  bool have_project = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--work-type") {
      auto v = value();
      if (!v) return std::nullopt;
      o.work_type = *v;
    } else if (o.calcflag == create_run && (a == "--shoot-date" || a == "--no-shoot-date")) {
      o.shoot_date = a == "--shoot-date";
    } else if (o.calcflag == create_run &&
               (a == "--kouji-number" || a == "--kouji-kasyo" || a == "--kouki" || a == "--sekousya")) {
      auto v = value();
      if (!v) return std::nullopt;
      o.fields[a] = *v;
    } else if (!a.empty() && a[0] != '-' && !have_project) {
      o.project = fs::u8path(a);
      have_project = true;
    } else {
      return std::nullopt;
    }
  }
  if (!have_project) return std::nullopt;
  return o;
}

}  // namespace

int run_ledger_command(const std::vector<std::string>& args) {
  std::optional<Options> options = parse(args);
  if (!options) {
    std::cerr << usage_text;
    return 2;
  }
  std::error_code ec;
  fs::path project = fs::absolute(options->project, ec).lexically_normal();
  if (!project.has_filename()) project = project.parent_path();
  if (!fs::is_directory(project, ec)) {
    std::cerr << "フォルダが見つかりません: " << utf8_of(options->project) << "\n";
    return 2;
  }

  JobRequest request;
  request.calcflag = options->calcflag;
  request.project_folder = project;
  request.memory_file_name = project / fs::u8path(project_file_name);
  request.kouji_mei = utf8_of(project.filename());
  request.apptitle = apptitle_from_program_name(PL_GUI_NAME);

  ProjectData data;
  if (fs::is_regular_file(request.memory_file_name, ec)) {
    try {
      data = read_project_file(request.memory_file_name);
    } catch (const std::exception& e) {
      std::cerr << "エラー\n" << utf8_of(request.memory_file_name) << ": " << e.what() << "\n";
      return 1;
    }
  }
  request.labels = data.labels;
  EntrySnapshot entries = data.entries;
  if (entries.kouji_mei.empty()) entries.kouji_mei = request.kouji_mei;
  entries.kousyu_mei.clear();
  for (const auto& [name, text] : options->fields) {
    if (name == "--kouji-number") entries.kouji_number = text;
    if (name == "--kouji-kasyo") entries.kouji_kasyo = text;
    if (name == "--kouki") entries.kouki = text;
    if (name == "--sekousya") entries.sekousya = text;
  }
  bool shoot_date = options->shoot_date.value_or(data.shoot_date);

  InterruptCatcher ctrl_c;
  TerminalJobHost host(entries, options->work_type, shoot_date);
  JobOutcome outcome = create_file_list(request, host);
  switch (outcome.end) {
    case JobOutcome::End::finished:
    case JobOutcome::End::no_photos:
      return 0;
    case JobOutcome::End::stopped:
      return 130;
    default:
      return 1;
  }
}

void print_usage() { std::cerr << usage_text; }
