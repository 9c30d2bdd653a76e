/*
 * Carries out the Platform calls with Qt's file dialogs, the program's own message boxes and the
 * desktop's services. The message calls share run_message_box and differ in icon and buttons,
 * while a report gets a dialog of its own. Opening a file reports failure by throwing; showing one
 * in the file manager falls back to its folder instead.
 */
#include "app/platform.h"

#include <stdexcept>

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "app/desktop_open.h"
#include "app/findings_dialog.h"
#include "app/message_boxes.h"

namespace {

class QtPlatform final : public Platform {
 public:
  QString choose_folder(QWidget* parent, const QString& start_dir) override {
    return QFileDialog::getExistingDirectory(parent, QString(), start_dir);
  }
  QString choose_file(QWidget* parent, const QString& title, const QString& start_dir,
                      const QString& filter) override {
    return QFileDialog::getOpenFileName(parent, title, start_dir, filter);
  }
  void show_info(QWidget* parent, const QString& title, const QString& text) override {
    run_message_box(parent, QMessageBox::Information, title, text);
  }
  void show_warning(QWidget* parent, const QString& title, const QString& text) override {
    run_message_box(parent, QMessageBox::Warning, title, text);
  }
  void show_error(QWidget* parent, const QString& title, const QString& text) override {
    run_message_box(parent, QMessageBox::Critical, title, text);
  }
  void show_report(QWidget* parent, const QString& title, const ReportText& report) override {
    FindingsDialog dialog(parent, title, report);
    dialog.exec();
  }
  // Any answer other than Yes, such as No, counts as false.
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override {
    return run_message_box(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  }
  void open_file(const QString& path) override {
    // Checked first, so that a missing file is told apart from one no application opens.
    if (!QFileInfo::exists(path))
      throw std::runtime_error("ファイルがありません: " + path.toStdString());
    if (!open_with_desktop(path))
      throw std::runtime_error("このファイルを開くアプリケーションがありません: " + path.toStdString());
  }
  void show_in_file_manager(const QString& path) override {
    // absolutePath drops the file's name: for /a/b.jpg the folder /a is opened.
    if (!select_in_file_manager(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
  }
};

}  // namespace

Platform& desktop_platform() {
  // Made at the first call and shared by all later ones; callers hold a reference and never delete
  // it.
  static QtPlatform platform;
  return platform;
}
