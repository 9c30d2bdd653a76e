#include "app/main_window.h"

#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QThread>

#include "app/button_colour.h"
#include "app/folder_drop.h"
#include "app/icon_data.h"
#include "app/job_runner.h"
#include "app/settings_file.h"
#include "app/window_look.h"
#include "platform/interrupt_signal.h"
#include "platform/path_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int window_width = 640;
constexpr int window_height = 400;

bool on_thread_of(const QObject* object) { return QThread::currentThread() == object->thread(); }

}  // namespace

MainWindow::MainWindow(std::string apptitle, std::string config_file_name, Platform& platform, WindowJobs jobs)
    : window_closed_(std::make_shared<std::atomic<bool>>(false)), platform_(platform), jobs_(std::move(jobs)),
      shoot_date_shown_(std::make_shared<std::atomic<bool>>(false)), runner_(std::make_unique<JobRunner>()) {
  state_.apptitle = std::move(apptitle);
  state_.config_file_name = std::move(config_file_name);
  state_.app_state = default_app_state();

  setWindowTitle(q(state_.apptitle));
  QPixmap icon;
  icon.loadFromData(QByteArray::fromBase64(QByteArray(icon_data)), "PNG");
  setWindowIcon(icon);
  QApplication::setWindowIcon(icon);  // and every dialog opened after it

  auto* central = new QWidget(this);
  central->setFixedSize(window_width, window_height);
  setCentralWidget(central);
  build_menus();
  build_controls(build_status_bar(central));
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // A running create run reads the check box for every photo, from its worker.
  connect(shoot_date_check, &QCheckBox::toggled, this, [this](bool checked) { *shoot_date_shown_ = checked; });
  // The fields a page shows (工種 is the ledger's own), for the photo view.
  for (QLineEdit* entry : {kouji_number_entry, kouji_mei_entry, kouji_kasyo_entry, kouki_entry, sekousya_entry})
    connect(entry, &QLineEdit::textChanged, this, &MainWindow::entries_changed);
  connect(shoot_date_check, &QCheckBox::toggled, this, &MainWindow::entries_changed);
  // A folder dropped onto the window is chosen as if picked in the chooser, while the chooser
  // could be opened.
  accept_folder_drops(
      this, [this] { return btn_select->isEnabled(); }, [this](const QString& folder) { use_project_folder(folder); },
      [this](const QString& refusal) { set_status_message(refusal.toStdString()); });
}

MainWindow::~MainWindow() = default;

void MainWindow::closeEvent(QCloseEvent* event) {
  *window_closed_ = true;
  QMainWindow::closeEvent(event);
}

QAction* MainWindow::find_menu_entry(QMenu* menu, const QString& label) {
  for (QAction* action : menu->actions())
    if (action->text() == label) return action;
  return nullptr;
}

void MainWindow::set_create_button(bool enabled, const QString& text, const char* colour) {
  btn_create->setEnabled(enabled);
  btn_create->setText(text);
  set_button_colour(btn_create, colour);
  btn_create->adjustSize();
}

// The select button, the list and the four editable fields: what a create run holds.
void MainWindow::set_inputs_enabled(bool enabled) {
  for (QWidget* input : std::initializer_list<QWidget*>{btn_select, dropdown, kouji_number_entry,
                                                        kouji_kasyo_entry, kouki_entry, sekousya_entry})
    input->setEnabled(enabled);
}

bool MainWindow::shoot_date_shown() const { return shoot_date_check->isChecked(); }

std::string MainWindow::dropdown_text() const {
  if (dropdown->isEditable()) return dropdown->currentText().toStdString();
  if (dropdown->currentIndex() >= 0) return dropdown->currentText().toStdString();
  return dropdown->placeholderText().toStdString();
}

// Shows a text in the list without making any entry current.
void MainWindow::set_dropdown_text(const QString& text) {
  dropdown->setCurrentIndex(-1);
  dropdown->setPlaceholderText(text);
  if (dropdown->isEditable()) dropdown->setEditText(text);
}

void MainWindow::set_status_message(const std::string& status_text,
                                    const std::string& foreground_color) {
  if (!on_thread_of(this)) {
    QMetaObject::invokeMethod(
        this, [this, status_text, foreground_color] { set_status_message(status_text, foreground_color); },
        Qt::QueuedConnection);
    return;
  }
  set_text_colour(status_lbl_label, q(foreground_color));
  status_lbl_label->setText(q(status_text));
}

void MainWindow::reset_button_state(bool normalflag) {
  if (!normalflag) {
    set_create_button(false, q(state_.create_button_text), create_grey);
    return;
  }
  state_.is_running = false;
  state_.abort_requested = false;
  if (!on_thread_of(this)) {
    QMetaObject::invokeMethod(this, [this] { reset_button_state(true); }, Qt::QueuedConnection);
    return;
  }
  set_create_button(true, q(state_.create_button_text), create_blue);
  set_inputs_enabled(true);
  if (!dropdown->isEditable()) {
    // From now on the user may also type a work type; the text on show stays.
    const QString shown = q(dropdown_text());
    const int current = dropdown->currentIndex();
    dropdown->setEditable(true);
    dropdown->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is a work type of its own: nothing completes it, and ending the edit (Return,
    // or leaving the field for the create button) picks no entry and so starts no count run.
    dropdown->setCompleter(nullptr);
    QObject::disconnect(dropdown->lineEdit(), &QLineEdit::editingFinished, dropdown, nullptr);
    if (current < 0) set_dropdown_text(shown);
  }
}

void MainWindow::load_data() {
  const fs::path path = path_of_utf8(state_.config_file_name);
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  if (auto settings = read_settings_file(path)) apply_settings(*settings, false);
}

void MainWindow::save_data() { write_settings_file(path_of_utf8(state_.config_file_name), state_.app_state); }
