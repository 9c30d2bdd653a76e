/*
 * Schedules one grab of the window when the environment asks for it.
 */
#include "app/screenshot_hook.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

void install_screenshot_hook(QWidget& window) {
  const QString file = qEnvironmentVariable("PL_SCREENSHOT_FILE");
  if (file.isEmpty()) return;
  // With the window as context, Qt drops the call if the window is destroyed first.
  QTimer::singleShot(1000, &window, [&window, file] { window.grab().save(file, "PNG"); });
}
