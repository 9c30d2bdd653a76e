// Building the window's menus, controls and status bar. Every control carries its own name as
// its object name, so tests and tools can find it without the window handing it out.
#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/photo_view.h"
#include "app/read_only_look.h"
#include "app/window_look.h"

namespace {

// Width of `chars` average characters of the control's font, plus the control's own frame.
int width_in_chars(const QWidget* control, int chars, int chrome) {
  // With an average of 6 pixels, 53 characters and a frame of 8 give 326; the width follows the
  // font in force when the control is built.
  return chars * control->fontMetrics().averageCharWidth() + chrome;
}

// Hands back the same pointer with its own type, so a control can be created, named and stored in
// one expression.
template <class Control>
Control* named(Control* control, const char* name) {
  control->setObjectName(name);
  return control;
}

QLabel* make_label(QWidget* parent, const char* name, const QString& text, int x, int y, bool grey = true) {
  auto* label = named(new QLabel(text, parent), name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (grey) set_text_colour(label, caption_grey);
  label->move(x, y);
  // No layout manages the labels, so a label keeps the size of this text until it is adjusted
  // again.
  label->adjustSize();
  return label;
}

QLineEdit* make_entry(QWidget* parent, const char* name, int x, int y, bool read_only) {
  auto* entry = named(new QLineEdit(parent), name);
  entry->setFixedWidth(width_in_chars(entry, 53, 8));
  entry->setReadOnly(read_only);
  if (read_only) follow_read_only_look(entry);
  entry->move(x, y);
  return entry;
}

}  // namespace

// Adds the entries in the order they show. addAction returns the new action, so an entry that must
// not be used at start is disabled in the same statement; restoring and quitting are open from the
// start.
void MainWindow::build_menus() {
  QMenuBar* menubar = named(menuBar(), "menubar");
  menu_file = named(menubar->addMenu("ファイル"), "menu_file");
  menu_file->addAction(backup_entry, this, &MainWindow::create_zip_and_open_folder)->setEnabled(false);
  menu_file->addAction(restore_entry, this, &MainWindow::unzip_with_gui_status);
  menu_file->addSeparator();
  menu_file->addAction(quit_entry, this, &QWidget::close);
  menu_tool = named(menubar->addMenu("ツール"), "menu_tool");
  menu_tool->addAction(rename_entry, this, &MainWindow::rename_images_with_progress)->setEnabled(false);
  menu_tool->addAction(delivery_entry, this, &MainWindow::deliver_photos)->setEnabled(false);
  menu_tool->addAction(photo_view_entry, this, [this] { show_photo_view(*this); })->setEnabled(false);
  build_layout_menu();
  // Kept in the settings record, and in the settings file at once: a folder chosen next reads
  // the file again.
  QAction* xlsx = menu_tool->addAction(xlsx_entry);
  xlsx->setCheckable(true);
  connect(xlsx, &QAction::toggled, this, [this](bool checked) {
    state_.app_state[xlsx_ledger_key] = checked;
    save_data();
  });
  // The record may have come from the settings file since the menu last showed.
  connect(menu_tool, &QMenu::aboutToShow, this, [this, xlsx] {
    // Without the blocker, a setChecked that changes the mark would fire toggled, and merely
    // opening the menu would write the settings file.
    const QSignalBlocker quiet(xlsx);
    xlsx->setChecked(xlsx_ledger_wanted(state_.app_state));
  });
}

// Stacks the client area over the bar in the fixed-size central widget. The client alone has a
// stretch, so it gets the height the bar leaves over. The constructor passes the returned client
// on to build_controls.
QWidget* MainWindow::build_status_bar(QWidget* central) {
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* client = named(new QWidget(central), "client");
  column->addWidget(client, 1);

  status_frm_bar = named(new QFrame(central), "status_frm_bar");
  status_frm_bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status_frm_bar->setLineWidth(2);
  status_frm_bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(status_frm_bar);
  row->setContentsMargins(5, 5, 5, 5);
  status_lbl_label = named(new QLabel(status_frm_bar), "status_lbl_label");
  status_lbl_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  row->addWidget(status_lbl_label, 0, Qt::AlignLeft | Qt::AlignTop);
  // Takes up the rest of the row, so the message stays at the left edge at its own width.
  row->addStretch(1);
  column->addWidget(status_frm_bar);
  return client;
}

// Places the controls at fixed pixel positions, as the client has no layout; the field rows go
// from y 110 to 260 in steps of 30. The constructor connects to the fields and the check box right
// after, so they must exist when this returns.
void MainWindow::build_controls(QWidget* client) {
  btn_select = named(new QPushButton("工事名称フォルダを選択", client), "btn_select");
  btn_select->adjustSize();
  btn_select->move(10, 10);
  connect(btn_select, &QPushButton::clicked, this, &MainWindow::select_folder);

  path_label = make_label(client, "path_label", "工事名称フォルダが選択されていません", 150, 10);

  dropdown = named(new QComboBox(client), "dropdown");
  dropdown->setInsertPolicy(QComboBox::NoInsert);
  dropdown->setFixedWidth(width_in_chars(dropdown, 60, 28));
  // The prompt is a placeholder, not an entry: it shows while no entry is current, cannot be
  // picked, and is what dropdown_text() then returns.
  dropdown->setPlaceholderText(no_folder_prompt);
  dropdown->move(10, 45);
  // activated fires for every pick, also of the entry already shown, and not for typing.
  connect(dropdown, &QComboBox::activated, this, [this] { on_button_click(RunKind::count); });

  info_label = make_label(client, "info_label", "", 10, 70);

  kouji_mei_label = make_label(client, "kouji_mei_label", "工事名称:", 10, 110);
  // This field and the next are read-only; set_inputs_enabled leaves them out and switches the
  // four below.
  kouji_mei_entry = make_entry(client, "kouji_mei_entry", 70, 110, true);
  kousyu_mei_label = make_label(client, "kousyu_mei_label", "工　　種:", 10, 140);
  kousyu_mei_entry = make_entry(client, "kousyu_mei_entry", 70, 140, true);
  kouji_number_label = make_label(client, "kouji_number_label", "工事番号:", 10, 170);
  kouji_number_entry = make_entry(client, "kouji_number_entry", 70, 170, false);
  kouji_kasyo_label = make_label(client, "kouji_kasyo_label", "工事箇所:", 10, 200);
  kouji_kasyo_entry = make_entry(client, "kouji_kasyo_entry", 70, 200, false);
  kouki_label = make_label(client, "kouki_label", "工　　期:", 10, 230);
  kouki_entry = make_entry(client, "kouki_entry", 70, 230, false);
  sekousya_label = make_label(client, "sekousya_label", "施 工 者:", 10, 260);
  sekousya_entry = make_entry(client, "sekousya_entry", 70, 260, false);

  shoot_date_check = named(new QCheckBox("撮影日時を表示する", client), "shoot_date_check");
  shoot_date_check->adjustSize();
  shoot_date_check->move(10, 290);

  btn_create = named(new QPushButton(q(state_.create_button_text), client), "btn_create");
  btn_create->move(10, 320);
  // Starts disabled and grey; the call also sizes the button to its text, and reset_button_state
  // later turns it blue.
  set_create_button(false, q(state_.create_button_text), create_grey);
  // clicked carries a bool, which is no RunKind, so a lambda drops it and names the kind.
  connect(btn_create, &QPushButton::clicked, this, [this] { on_button_click(RunKind::create); });
}
