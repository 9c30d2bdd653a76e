// The ツール menu's "台帳の体裁": the four layouts as radio entries. The choice is kept in the
// project file at once, as a job would keep it, and the work type shown is counted again.
#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>

#include "app/platform.h"
#include "app/window_look.h"
#include "platform/path_text.h"
#include "project/project_file.h"

void MainWindow::build_layout_menu() {
  menu_layout = menu_tool->addMenu(layout_entry);
  menu_layout->setObjectName("menu_layout");
  menu_layout->menuAction()->setEnabled(false);  // until a project folder is chosen
  auto* group = new QActionGroup(menu_layout);
  for (const LedgerLayout& layout : ledger_layouts()) {
    QAction* entry = menu_layout->addAction(q(layout.name));
    entry->setCheckable(true);
    entry->setChecked(layout.name == state_.layout->name);
    group->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, &layout] { choose_layout(layout); });
  }
}

void MainWindow::show_layout() {
  for (QAction* entry : menu_layout->actions()) entry->setChecked(entry->text() == q(state_.layout->name));
}

void MainWindow::choose_layout(const LedgerLayout& layout) {
  if (another_job_runs()) {
    show_layout();
    return;
  }
  try {
    write_project_file(path_of_utf8(state_.memory_file_name), state_.labels, field_entries(),
                       shoot_date_check->isChecked(), layout.name);
  } catch (const std::exception& e) {
    platform_.show_error(this, "エラー", q(e.what()));
    show_layout();
    return;
  }
  state_.layout = &layout;
  show_layout();
  emit layout_chosen();
  // The info line shows the count of the chosen entry; a typed work type starts no count.
  if (dropdown->currentIndex() >= 0) on_button_click(RunKind::count);
}
