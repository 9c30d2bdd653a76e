// The folder choice: the project folder, its project file or the remembered settings, and the
// work-type list it fills.
#include "app/main_window.h"

#include <filesystem>
#include <optional>

#include <QAction>
#include <QFileInfo>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "app/app_paths.h"
#include "app/folder_drop.h"
#include "app/photo_view.h"
#include "app/platform.h"
#include "app/settings_file.h"
#include "app/window_look.h"
#include "app/work_types.h"
#include "ledger/layout_choice.h"
#include "ledger/ledger_job.h"
#include "platform/path_text.h"
#include "platform/system_reason.h"
#include "project/project_file.h"

namespace fs = std::filesystem;

// With fallback set, the folder chosen just now outranks the remembered one: the settings replace
// app_state whole, so the current parent is written back into it and state_.current_init_dir stays
// untouched. Without fallback the remembered start folder is taken over, and settings that lack
// that key end the call before any control changes.
void MainWindow::apply_settings(const nlohmann::ordered_json& settings, bool fallback) {
  state_.app_state = settings;
  const std::string parent = state_.current_init_dir;
  if (fallback) state_.app_state["current_init_dir"] = parent;
  auto start = settings.find("current_init_dir");
  if (!fallback) {
    if (start == settings.end()) return;
    if (start->is_string()) state_.current_init_dir = start->get<std::string>();
  }
  sekousya_entry->clear();
  auto sekousya = settings.find("sekousya_entry");
  // A missing key ends here and leaves the check box as it was, while a value that is no string
  // only leaves the field empty and goes on to the check box.
  if (sekousya == settings.end()) return;
  if (sekousya->is_string()) sekousya_entry->setText(q(sekousya->get<std::string>()));
  auto check = settings.find("shoot_date_check");
  if (check == settings.end() || !check->is_boolean()) return;
  shoot_date_check->setChecked(check->get<bool>());
}

// Reads state_.labels, so a project's labels must be stored there before the call.
void MainWindow::show_captions() {
  const LabelSet& l = state_.labels;
  set_label_text(kouji_mei_label, q(l.title_kouji_mei));
  set_label_text(kousyu_mei_label, q(l.title_kousyu_mei));
  set_label_text(kouji_number_label, q(l.title_kouji_number));
  set_label_text(kouji_kasyo_label, q(l.title_kouji_kasyo));
  set_label_text(kouki_label, q(l.title_kouki));
  set_label_text(sekousya_label, q(l.title_sekousya));
}

void MainWindow::select_folder() {
  const QString chosen = platform_.choose_folder(this, q(state_.current_init_dir));
  if (chosen.isEmpty()) return;
  use_project_folder(chosen);
}

// The path is made absolute against the working directory of this moment, which use_project_folder
// then changes. A refusal goes to the status bar and leaves the current project in place.
void MainWindow::choose_given_folder(const QString& path) {
  const DroppedFolder given = dropped_folder({QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
  if (given.folder.isEmpty())
    set_status_message(given.refusal.toStdString());
  else
    use_project_folder(given.folder);
}

void MainWindow::use_project_folder(const QString& chosen) {
  const std::string folder = chosen.toStdString();
  const std::string memory_file_name = folder + "/" + project_file_name;
  const std::string parent = parent_folder(folder);

  // Everything that can fail is checked before the choice changes anything, so a broken
  // project file never leaves half-cleared fields that the next job would store.
  std::optional<ProjectData> project;
  // state_.layout keeps this pointer after the call returns, so it must point to a layout that
  // outlives the call, never to a local copy.
  const LedgerLayout* layout = &default_ledger_layout();
  std::error_code ec;
  if (fs::is_regular_file(path_of_utf8(memory_file_name), ec)) {
    try {
      project = read_project_file(path_of_utf8(memory_file_name));
      layout = &chosen_layout(project->layout_name);
    } catch (const std::exception& e) {
      platform_.show_error(this, "エラー",
                           q("工事写真台帳情報ファイルを読み込めませんでした。\n" + memory_file_name +
                             "\n" + e.what() +
                             "\n\nファイルを修正するか削除してから、もう一度フォルダを選択してください。"));
      return;
    }
  }
  // The last step that can refuse the choice. It moves the whole process, so relative paths
  // resolve against the parent from here on. An error left in ec by the file test above does no
  // harm, as a successful move clears it.
  fs::current_path(path_of_utf8(parent), ec);
  if (ec) {
    platform_.show_error(this, "エラー",
                         q("フォルダに移動できませんでした。\n" + parent + "\n" + system_reason(ec)));
    return;
  }

  state_.current_init_dir = parent;
  state_.app_state["current_init_dir"] = parent;
  find_menu_entry(menu_file, backup_entry)->setEnabled(true);
  // Not every field is refilled below: the project file's branch leaves kousyu_mei_entry alone,
  // and the settings fill only the contractor, so the earlier project's values must go first.
  for (QLineEdit* entry : {kouji_number_entry, kouji_mei_entry, kousyu_mei_entry, kouji_kasyo_entry,
                           kouki_entry, sekousya_entry})
    entry->clear();
  state_.selected_parent_dir = folder;
  find_menu_entry(menu_tool, rename_entry)->setEnabled(true);
  find_menu_entry(menu_tool, delivery_entry)->setEnabled(true);
  find_menu_entry(menu_tool, photo_view_entry)->setEnabled(true);
  find_menu_entry(menu_tool, layout_entry)->setEnabled(true);
  state_.memory_file_name = memory_file_name;
  state_.layout = layout;
  show_layout();

  if (project) {
    state_.labels = project->labels;
    kouji_number_entry->setText(q(project->entries.kouji_number));
    kouji_mei_entry->setText(q(project->entries.kouji_mei));
    kouji_kasyo_entry->setText(q(project->entries.kouji_kasyo));
    kouki_entry->setText(q(project->entries.kouki));
    sekousya_entry->setText(q(project->entries.sekousya));
    shoot_date_check->setChecked(project->shoot_date);
    show_captions();
  } else if (fs::exists(path_of_utf8(state_.config_file_name), ec)) {
    // The project has no file of its own; settings that cannot be had leave the cleared fields
    // empty.
    if (auto settings = read_settings_file(path_of_utf8(state_.config_file_name)))
      apply_settings(*settings, true);
  }

  // The folder's own name, such as "A" for "/work/A", stands in below when no project file gave a
  // name or the one it gave is empty.
  state_.kouji_mei = last_component(folder);
  info_label->clear();  // the counts were another folder's
  const std::string shown = "選択中パス: " + folder;
  set_label_text(path_label, q(shown));
  set_status_message(shown);
  if (kouji_mei_entry->text().isEmpty()) kouji_mei_entry->setText(q(state_.kouji_mei));
  reset_button_state(false);
  fill_work_type_list();
  // Sent last, so that receivers find the state, the fields and the list already those of the new
  // folder.
  emit project_folder_chosen();
}

void MainWindow::fill_work_type_list() {
  try {
    // Read before the list is cleared, so a failed read does not empty it.
    const auto names = work_type_folders(path_of_utf8(state_.selected_parent_dir));
    dropdown->clear();
    dropdown->addItem(all_work_types);
    for (const auto& name : names) dropdown->addItem(q(name));
    // Set after the items, because QComboBox makes the first item added to an empty list the
    // current one.
    set_dropdown_text(work_type_prompt);
  } catch (const std::exception& e) {
    // The error ends here, in the list's text and the path label, so the folder choice that called
    // this still completes.
    set_dropdown_text("エラーが発生しました");
    set_label_text(path_label, q(std::string("エラー: ") + e.what()));
  }
}
