/*
 * Opens a file through Qt's desktop services and, where Qt's D-Bus is built in, asks the file
 * manager over the session bus to select it.
 */
#include "app/desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

#if PL_HAVE_QT_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

bool open_with_desktop(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool select_in_file_manager([[maybe_unused]] const QString& path) {
#if PL_HAVE_QT_DBUS
  // The freedesktop file-manager interface selects the file; not every desktop offers it.
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
  // Blocks the caller for about 3000 ms at most; a missing service or a timeout comes back as an
  // error message, so the result is false.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
  return reply.type() == QDBusMessage::ReplyMessage;
#else
  return false;
#endif
}
