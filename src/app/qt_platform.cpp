/*
 * Carries out the window's desktop requests through Qt. Plain messages and the yes/no question
 * share run_message_box and differ in icon and buttons, while a report gets a FindingsDialog.
 * Opening a file reports failure by throwing; showing one in the file manager tries to have it
 * selected and otherwise settles for opening its folder. The object holds no state between calls,
 * so one instance serves the whole program.
 */
#include "app/platform.h"

#include <stdexcept>

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "app/findings_dialog.h"
#include "app/message_boxes.h"

#if PL_HAVE_QT_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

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
    // Replaces the base class's joined message; exec returns only once the dialog is closed, so
    // `report` need not outlive this call.
    FindingsDialog dialog(parent, title, report);
    dialog.exec();
  }
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override {
    // Anything other than Yes counts as a no.
    return run_message_box(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  }
  void open_file(const QString& path) override {
    // Checked first so a missing file gets its own message, which a false from openUrl could not
    // tell apart.
    if (!QFileInfo::exists(path))
      throw std::runtime_error("ファイルがありません: " + path.toStdString());
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
      throw std::runtime_error("このファイルを開くアプリケーションがありません: " + path.toStdString());
  }
  void show_in_file_manager(const QString& path) override {
#ifdef _WIN32
    // Explorer opens the folder with the file selected; its exit code means nothing.
    QProcess::execute("explorer", {"/select,", QDir::toNativeSeparators(path)});
    return;
#endif

#if PL_HAVE_QT_DBUS
    // The freedesktop file-manager interface selects the file; not every desktop offers it.
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Waits at most 3000 ms; an error reply, a timeout or no session bus falls through to opening
    // the folder.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage) return;
#endif
    // The file name is dropped: /a/b/c.pdf opens /a/b.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
  }
};

}  // namespace

Platform& desktop_platform() {
  // Built on the first call and kept until the program ends; callers must not delete it.
  static QtPlatform platform;
  return platform;
}
