// The electronic delivery from the ツール menu: the work type chosen in the list, the project
// data as it stands on screen, run as the folder tools run, ending with the findings.
#include "app/main_window.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "app/platform.h"
#include "app/window_look.h"
#include "delivery/delivery_folder.h"
#include "delivery/delivery_job.h"
#include "delivery/findings_overview.h"
#include "platform/interrupt_signal.h"
#include "platform/path_text.h"
#include "project/project_file.h"
#include "tree/photo_collection.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* delivery_title = "電子納品データ作成";

// The folder tools' host, stopped as well once the window is closed: closing the window during
// a delivery leaves the earlier one.
class StopsWhenTheWindowCloses final : public ToolHost, private QObject {
 public:
  StopsWhenTheWindowCloses(ToolHost& host, QWidget& window) : host_(host), window_(window) {
    window_.installEventFilter(this);
  }
  ~StopsWhenTheWindowCloses() override { window_.removeEventFilter(this); }

  void status(const std::string& text) override { host_.status(text); }
  void progress(std::size_t done, std::size_t total) override { host_.progress(done, total); }
  bool ask_yes_no(const std::string& title, const std::string& text) override { return host_.ask_yes_no(title, text); }
  void show_info(const std::string& title, const std::string& text) override { host_.show_info(title, text); }
  void show_error(const std::string& title, const std::string& text) override { host_.show_error(title, text); }
  bool interrupted() override { return closed_ || host_.interrupted(); }
  void show_in_file_manager(const fs::path& file) override { host_.show_in_file_manager(file); }
  std::optional<fs::path> choose_zip_file(const std::string& title, const std::vector<FileFilter>& filters) override {
    return host_.choose_zip_file(title, filters);
  }
  bool closed() const { return closed_; }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Close) closed_ = true;
    return false;
  }

  ToolHost& host_;
  QWidget& window_;
  bool closed_ = false;
};

// The list's work type; "[一括作成]", the prompt or anything that is no work-type folder
// delivers them all.
std::string chosen_work_type(const std::string& list_text, const fs::path& project) {
  if (list_text.empty() || list_text == all_work_types) return "";
  std::error_code ec;
  return fs::is_directory(project / path_of_utf8(list_text), ec) ? list_text : "";
}

}  // namespace

void MainWindow::deliver_photos() {
  if (state_.is_running) {
    set_status_message("台帳の作成中は電子納品データを作成できません。");
    return;
  }
  if (!takes_typed_work_type(dropdown_text())) return;
  run_folder_tool([this](ToolHost& tool_host) {
    const fs::path project = path_of_utf8(state_.selected_parent_dir);
    DeliveryRequest request;
    request.project = project;
    request.work_type = chosen_work_type(dropdown_text(), project);
    request.dir = default_delivery_dir(project);
    request.project_data.place = kouji_kasyo_entry->text().toStdString();
    request.kouki = kouki_entry->text().toStdString();
    try {
      const ProjectData stored = project_data_of(project);
      request.project_data.photo_class = stored.photo_class;
      request.project_data.major_class = stored.major_class;
      request.photo_entries = stored.photo_entries;
    } catch (const std::exception& e) {
      platform_.show_error(this, "エラー", q(state_.memory_file_name + "\n" + e.what()));
      return;
    }

    // The window has no console, but a terminal that started it can still stop the delivery.
    InterruptCatcher catcher;
    StopsWhenTheWindowCloses host(tool_host, *this);
    const DeliveryReport report = ::deliver_photos(request, host);
    if (host.closed()) return;

    const std::string summary =
        summary_line(report.findings, report.photo_count, report.blackboard_count, report.drawing_count);
    const FindingsOverview overview = findings_overview(report.findings);
    const auto report_text = [&overview](const std::string& head, bool error) {
      return ReportText{q(head), q(overview.grouped), overview.has_groups ? q(overview.all) : QString(), error};
    };
    const fs::path photo = request.dir / photo_folder_name;
    switch (report.end) {
      case DeliveryReport::End::delivered:
        set_status_message(std::string(delivered_text) + ": " + utf8_of(photo));
        platform_.show_report(this, delivery_title,
                              report_text(std::string(delivered_text) + "。\n" + utf8_of(photo) + "\n\n" + summary, false));
        host.show_in_file_manager(photo);
        return;
      case DeliveryReport::End::refused:
        set_status_message(refused_text);
        platform_.show_report(this, delivery_title, report_text(std::string(refused_text) + "\n\n" + summary, true));
        return;
      case DeliveryReport::End::no_photos:
        platform_.show_info(this, "完了", no_photos_text);
        return;
      case DeliveryReport::End::interrupted:
        set_status_message("処理を中止しました。");
        return;
      case DeliveryReport::End::overlapping:
        set_status_message(report.failure);
        platform_.show_error(this, "エラー", q(report.failure));
        return;
      case DeliveryReport::End::checked:
      case DeliveryReport::End::failed:
        break;
    }
    set_status_message("エラー : 電子納品データの作成に失敗しました");
    platform_.show_error(this, "エラー", q("電子納品データの作成に失敗しました。\n" + report.failure));
  });
}
