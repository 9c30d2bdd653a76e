// The electronic delivery from the ツール menu: the work type chosen in the list, the project
// data as it stands on screen, run on the worker as the folder tools are, ending with the
// findings.
#include "app/main_window.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/platform.h"
#include "app/window_look.h"
#include "app/window_outcome.h"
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

// A delivery and a refusal end with the findings; a failure in reading or writing says that
// the delivery was not made.
WindowOutcome window_outcome(const fs::path& dir, const DeliveryReport& report) {
  WindowOutcome shown(report.end, report.failure);
  const std::string summary =
      summary_line(report.findings, report.photo_count, report.blackboard_count, report.drawing_count,
                   report.delivery_bytes);
  const FindingsOverview overview = findings_overview(report.findings);
  const auto report_text = [&overview](const std::string& head, bool error) {
    return ReportText{q(head), q(overview.grouped), overview.has_groups ? q(overview.all) : QString(), error};
  };
  const fs::path photo = dir / photo_folder_name;
  shown.title = delivery_title;
  switch (report.kind) {
    case DeliveryReport::Kind::delivered:
      shown.status = std::string(delivered_text) + ": " + utf8_of(photo);
      shown.report = report_text(std::string(delivered_text) + "。\n" + utf8_of(photo) + "\n\n" + summary, false);
      shown.shown = utf8_of(photo);
      return shown;
    case DeliveryReport::Kind::refused:
      shown.status = refused_text;
      shown.report = report_text(std::string(refused_text) + "\n\n" + summary, true);
      return shown;
    case DeliveryReport::Kind::overlapping:
      shown.status = report.failure.text;
      shown.box(WindowOutcome::Look::error, "エラー", report.failure.text);
      return shown;
    case DeliveryReport::Kind::checked:
    case DeliveryReport::Kind::other:
      break;
  }
  if (report.end == End::nothing_to_do) {
    shown.box(WindowOutcome::Look::info, "完了", no_photos_text);
  } else if (report.end == End::stopped) {
    shown.status = "処理を中止しました。";
  } else {
    shown.status = "エラー : 電子納品データの作成に失敗しました";
    shown.box(WindowOutcome::Look::error, "エラー", "電子納品データの作成に失敗しました。\n" + report.failure.text);
  }
  return shown;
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
      [this, dir = request.dir](const DeliveryReport& report) { present(window_outcome(dir, report)); });
}
