#include "app/main_window.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "app/app_paths.h"
#include "app/icon_data.h"
#include "app/platform.h"
#include "app/window_job_host.h"
#include "app/window_tool_host.h"
#include "app/work_types.h"
#include "tools/backup_archive.h"
#include "tools/interrupt_signal.h"
#include "tools/restore_archive.h"
#include "tools/shoot_date_rename.h"

namespace fs = std::filesystem;

namespace {

constexpr int window_width = 640;
constexpr int window_height = 400;
constexpr const char* caption_grey = "#BEBEBE";
constexpr const char* create_grey = "#D3D3D3";
constexpr const char* create_blue = "#ADD8E6";

const char* const backup_entry = "バックアップファイルの作成";
const char* const restore_entry = "バックアップファイルの解凍";
const char* const rename_entry = "ファイル名に撮影日時を付加";
const char* const quit_entry = "終了";
const char* const work_type_prompt = "工種を選択してください";
const char* const no_folder_prompt = "工事名称フォルダを選択してください";

QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

// Width of `chars` average characters of the control's font, plus the control's own frame.
int width_in_chars(const QWidget* control, int chars, int chrome) {
  return chars * control->fontMetrics().averageCharWidth() + chrome;
}

void set_text_colour(QWidget* widget, const QString& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  widget->setPalette(palette);
}

QLabel* make_label(QWidget* parent, const QString& text, int x, int y, bool grey = true) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (grey) set_text_colour(label, caption_grey);
  label->move(x, y);
  label->adjustSize();
  return label;
}

QLineEdit* make_entry(QWidget* parent, int x, int y, bool read_only) {
  auto* entry = new QLineEdit(parent);
  entry->setFixedWidth(width_in_chars(entry, 53, 8));
  entry->setReadOnly(read_only);
  entry->move(x, y);
  return entry;
}

void set_label_text(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

bool on_thread_of(const QObject* object) { return QThread::currentThread() == object->thread(); }

}  // namespace

MainWindow::MainWindow(std::string apptitle, std::string config_file_name, Platform& platform,
                       JobFunction job)
    : platform_(platform), job_(std::move(job)),
      worker_alive_(std::make_shared<std::atomic<int>>(0)) {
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
  build_status_bar(central);
  build_controls(central->findChild<QWidget*>("client"));
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

MainWindow::~MainWindow() = default;

void MainWindow::build_menus() {
  menubar = menuBar();
  menu_file = menubar->addMenu("ファイル");
  menu_file->addAction(backup_entry, this, &MainWindow::create_zip_and_open_folder)->setEnabled(false);
  menu_file->addAction(restore_entry, this, &MainWindow::unzip_with_gui_status);
  menu_file->addSeparator();
  menu_file->addAction(quit_entry, this, &QWidget::close);
  menu_tool = menubar->addMenu("ツール");
  menu_tool->addAction(rename_entry, this, &MainWindow::rename_images_with_progress)->setEnabled(false);
}

void MainWindow::build_status_bar(QWidget* central) {
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* client = new QWidget(central);
  client->setObjectName("client");
  column->addWidget(client, 1);

  status_frm_bar = new QFrame(central);
  status_frm_bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status_frm_bar->setLineWidth(2);
  status_frm_bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(status_frm_bar);
  row->setContentsMargins(5, 5, 5, 5);
  status_lbl_lebel = new QLabel(status_frm_bar);
  status_lbl_lebel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  row->addWidget(status_lbl_lebel, 0, Qt::AlignLeft | Qt::AlignTop);
  row->addStretch(1);
  column->addWidget(status_frm_bar);
}

void MainWindow::build_controls(QWidget* client) {
  btn_select = new QPushButton("工事名称フォルダを選択", client);
  btn_select->adjustSize();
  btn_select->move(10, 10);
  connect(btn_select, &QPushButton::clicked, this, &MainWindow::select_folder);

  path_label = make_label(client, "工事名称フォルダが選択されていません", 150, 10);

  dropdown = new QComboBox(client);
  dropdown->setInsertPolicy(QComboBox::NoInsert);
  dropdown->setFixedWidth(width_in_chars(dropdown, 60, 28));
  dropdown->setPlaceholderText(no_folder_prompt);
  dropdown->move(10, 45);
  // activated fires for every pick, also of the entry already shown, and not for typing.
  connect(dropdown, &QComboBox::activated, this, [this] { on_button_click(count_run); });

  info_label = make_label(client, "", 10, 70);

  kouji_mei_label = make_label(client, "工事名称:", 10, 110);
  kouji_mei_entry = make_entry(client, 70, 110, true);
  kousyu_mei_label = make_label(client, "工　　種:", 10, 140);
  kousyu_mei_entry = make_entry(client, 70, 140, true);
  kouji_number_label = make_label(client, "工事番号:", 10, 170);
  kouji_number_entry = make_entry(client, 70, 170, false);
  kouji_kasyo_label = make_label(client, "工事箇所:", 10, 200);
  kouji_kasyo_entry = make_entry(client, 70, 200, false);
  kouki_label = make_label(client, "工　　期:", 10, 230);
  kouki_entry = make_entry(client, 70, 230, false);
  sekousya_label = make_label(client, "施 工 者:", 10, 260);
  sekousya_entry = make_entry(client, 70, 260, false);

  shoot_date_check = new QCheckBox("撮影日時を表示する", client);
  shoot_date_check->adjustSize();
  shoot_date_check->move(10, 290);

  btn_create = new QPushButton(q(state_.create_button_text), client);
  btn_create->move(10, 320);
  set_create_button(false, q(state_.create_button_text), create_grey);
  connect(btn_create, &QPushButton::clicked, this, [this] { on_button_click(create_run); });
}

QAction* MainWindow::find_menu_entry(QMenu* menu, const QString& label) {
  for (QAction* action : menu->actions())
    if (action->text() == label) return action;
  return nullptr;
}

void MainWindow::set_create_button(bool enabled, const QString& text, const char* colour) {
  btn_create->setEnabled(enabled);
  btn_create->setText(text);
  QPalette palette = btn_create->palette();
  palette.setColor(QPalette::Button, QColor(colour));
  btn_create->setPalette(palette);
  btn_create->adjustSize();
}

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
  set_text_colour(status_lbl_lebel, q(foreground_color));
  status_lbl_lebel->setText(q(status_text));
  QCoreApplication::processEvents();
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
  for (QWidget* input : std::initializer_list<QWidget*>{btn_select, dropdown, kouji_number_entry,
                                                        kouji_kasyo_entry, kouki_entry, sekousya_entry})
    input->setEnabled(true);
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
  if (sekousya == settings.end()) return;
  if (sekousya->is_string()) sekousya_entry->setText(q(sekousya->get<std::string>()));
  auto check = settings.find("shoot_date_check");
  if (check == settings.end() || !check->is_boolean()) return;
  shoot_date_check->setChecked(check->get<bool>());
}

void MainWindow::load_data() {
  const fs::path path = path_of(state_.config_file_name);
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  if (auto settings = read_settings_file(path)) apply_settings(*settings, false);
}

void MainWindow::save_data() { write_settings_file(path_of(state_.config_file_name), state_.app_state); }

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
  const std::string folder = chosen.toStdString();
  const std::string memory_file_name = folder + "/" + project_file_name;
  const std::string parent = parent_folder(folder);

  // Everything that can fail is checked before the choice changes anything, so a broken
  // project file never leaves half-cleared fields that the next job would store.
  std::optional<ProjectData> project;
  std::error_code ec;
  if (fs::is_regular_file(path_of(memory_file_name), ec)) {
    try {
      project = read_project_file(path_of(memory_file_name));
    } catch (const std::exception& e) {
      platform_.show_error(this, "エラー",
                           q("工事写真台帳情報ファイルを読み込めませんでした。\n" + memory_file_name +
                             "\n" + e.what() +
                             "\n\nファイルを修正するか削除してから、もう一度フォルダを選択してください。"));
      return;
    }
  }
  fs::current_path(path_of(parent), ec);
  if (ec) {
    platform_.show_error(this, "エラー",
                         q("フォルダに移動できませんでした。\n" + parent + "\n" + ec.message()));
    return;
  }

  state_.current_init_dir = parent;
  state_.app_state["current_init_dir"] = parent;
  find_menu_entry(menu_file, backup_entry)->setEnabled(true);
  for (QLineEdit* entry : {kouji_number_entry, kouji_mei_entry, kousyu_mei_entry, kouji_kasyo_entry,
                           kouki_entry, sekousya_entry})
    entry->clear();
  state_.selected_parent_dir = folder;
  find_menu_entry(menu_tool, rename_entry)->setEnabled(true);
  state_.memory_file_name = memory_file_name;

  if (project) {
    state_.labels = project->labels;
    kouji_number_entry->setText(q(project->entries.kouji_number));
    kouji_mei_entry->setText(q(project->entries.kouji_mei));
    kouji_kasyo_entry->setText(q(project->entries.kouji_kasyo));
    kouki_entry->setText(q(project->entries.kouki));
    sekousya_entry->setText(q(project->entries.sekousya));
    shoot_date_check->setChecked(project->shoot_date);
    show_captions();
  } else if (fs::exists(path_of(state_.config_file_name), ec)) {
    if (auto settings = read_settings_file(path_of(state_.config_file_name)))
      apply_settings(*settings, true);
  }

  state_.kouji_mei = last_component(folder);
  const std::string shown = "選択中パス: " + folder;
  set_label_text(path_label, q(shown));
  set_status_message(shown);
  if (kouji_mei_entry->text().isEmpty()) kouji_mei_entry->setText(q(state_.kouji_mei));
  reset_button_state(false);
  fill_work_type_list();
}

void MainWindow::fill_work_type_list() {
  try {
    const auto names = work_type_folders(path_of(state_.selected_parent_dir));
    dropdown->clear();
    dropdown->addItem(all_work_types_entry);
    for (const auto& name : names) dropdown->addItem(q(name));
    set_dropdown_text(work_type_prompt);
  } catch (const std::exception& e) {
    set_dropdown_text("エラーが発生しました");
    set_label_text(path_label, q(std::string("エラー: ") + e.what()));
  }
}

void MainWindow::on_button_click(int calcflag) {
  if (state_.is_running) {
    state_.abort_requested = true;
    return;
  }
  if (state_.selected_parent_dir.empty()) {
    platform_.show_warning(this, "警告", "最初にフォルダを選択してください。");
    return;
  }
  if (calcflag == count_run) set_create_button(true, q(state_.create_button_text), create_blue);
  save_data();
  state_.is_running = true;
  state_.abort_requested = false;

  JobRequest request;
  request.calcflag = calcflag;
  request.project_folder = path_of(state_.selected_parent_dir);
  request.memory_file_name = path_of(state_.memory_file_name);
  request.kouji_mei = state_.kouji_mei;
  request.labels = state_.labels;
  request.apptitle = state_.apptitle;

  // A detached thread: closing the window ends the program at once, whatever the job does.
  auto host = std::make_shared<WindowJobHost>(this);
  ++*worker_alive_;
  std::thread([host, request, job = job_, alive = worker_alive_, window = QPointer<MainWindow>(this)] {
    JobOutcome outcome;
    try {
      outcome = job(request, *host);
    } catch (const std::exception& e) {
      std::cerr << "ledger job failed: " << e.what() << '\n';
      outcome.end = JobOutcome::End::failed;
    }
    if (!host->finished()) host->job_finished();
    if (window)
      QMetaObject::invokeMethod(
          window.data(), [window, outcome] { if (window) window->finish_job(outcome); },
          Qt::QueuedConnection);
    --*alive;
  }).detach();
}

void MainWindow::finish_job(const JobOutcome& outcome) {
  state_.kousyu = outcome.kousyu;
  state_.kousyu_mei = outcome.kousyu_mei;
  state_.title_page_count = outcome.title_page_count;
  state_.page_count = outcome.page_count;
  emit job_ended();
}

bool MainWindow::worker_alive() const { return *worker_alive_ > 0; }

// The folder tools run on the window's thread; their status lines let the window repaint.
void MainWindow::run_folder_tool(const std::function<void(WindowToolHost&)>& tool) {
  if (folder_tool_running_) return;
  folder_tool_running_ = true;
  WindowToolHost host(*this);
  try {
    tool(host);
  } catch (...) {
    folder_tool_running_ = false;
    throw;
  }
  folder_tool_running_ = false;
}

void MainWindow::create_zip_and_open_folder() {
  run_folder_tool([this](WindowToolHost& host) {
    ::create_zip_and_open_folder(path_of(state_.selected_parent_dir), state_.labels.title_name, host);
  });
}

void MainWindow::unzip_with_gui_status() {
  run_folder_tool([](WindowToolHost& host) { ::unzip_with_gui_status(host); });
}

void MainWindow::rename_images_with_progress() {
  run_folder_tool([this](WindowToolHost& host) {
    // The window has no console, but a terminal that started it can still stop the renaming.
    InterruptCatcher catcher;
    ::rename_images_with_progress(path_of(state_.selected_parent_dir), host);
  });
}
