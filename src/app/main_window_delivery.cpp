// The electronic delivery from the ツール menu: the work type chosen in the list, the project
// data as it stands on screen, run on the worker as the folder tools are, ending with the
// findings.
#include "app/main_window.h"

#include <QComboBox>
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

// The list's work type; "[一括作成]", the prompt or anything that is no work-type folder
// delivers them all.
std::string chosen_work_type(const std::string& list_text, const fs::path& project) {
  if (list_text.empty() || list_text == all_work_types) return "";
  std::error_code ec;
  return fs::is_directory(project / path_of_utf8(list_text), ec) ? list_text : "";
}

}  // namespace

void MainWindow::deliver_photos() {
  if (another_job_runs()) return;
  if (!takes_typed_work_type(dropdown_text())) return;
  const fs::path project = path_of_utf8(state_.selected_parent_dir);
  DeliveryRequest request;
  request.project = project;
  request.work_type = chosen_work_type(dropdown_text(), project);
  request.dir = default_delivery_dir(project);
  request.memory_mb = state_.memory_mb;
  request.project_data.place = kouji_kasyo_entry->text().toStdString();
  request.kouki = kouki_entry->text().toStdString();
  try {
    const ProjectData stored = project_data_of(project);
    request.project_data.photo_class = stored.photo_class;
    request.project_data.photo_class_named = stored.photo_class_named;
    request.outside_period = stored.outside_period;
    request.project_data.major_class = stored.major_class;
    request.photo_entries = stored.photo_entries;
  } catch (const std::exception& e) {
    platform_.show_error(this, "エラー", q(state_.memory_file_name + "\n" + e.what()));
    return;
  }

  // The window has no console, but a terminal that started it can still stop the delivery.
  catcher_ = std::make_unique<InterruptCatcher>();
  run_tool(
      true, [request, deliver = jobs_.delivery](Host& host) { return deliver(request, host); },
      [this, dir = request.dir](const DeliveryReport& report) { show_delivery(dir, report); });
}

void MainWindow::show_delivery(const fs::path& dir, const DeliveryReport& report) {
  const std::string summary =
      summary_line(report.findings, report.photo_count, report.blackboard_count, report.drawing_count,
                   report.delivery_bytes);
  const FindingsOverview overview = findings_overview(report.findings);
  const auto report_text = [&overview](const std::string& head, bool error) {
    return ReportText{q(head), q(overview.grouped), overview.has_groups ? q(overview.all) : QString(), error};
  };
  const fs::path photo = dir / photo_folder_name;
  switch (report.end) {
    case DeliveryReport::End::delivered:
      set_status_message(std::string(delivered_text) + ": " + utf8_of(photo));
      platform_.show_report(this, delivery_title,
                            report_text(std::string(delivered_text) + "。\n" + utf8_of(photo) + "\n\n" + summary, false));
      platform_.show_in_file_manager(q(utf8_of(photo)));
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
}
