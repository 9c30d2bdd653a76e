// The window program: start-up, the event loop, and an end as soon as the window closes.
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "app/app_paths.h"
#include "app/main_window.h"
#include "app/platform.h"
#include "app/screenshot_hook.h"
#include "app/settings_location.h"
#include "app/translations.h"
#include "app/ui_font.h"
#include "ledger/ledger_job.h"
#include "platform/allocator.h"
#include "platform/temporary_file.h"

int main(int argc, char** argv) {
  share_allocator_heaps();
  QApplication application(argc, argv);
  install_qt_japanese();
  use_japanese_ui_font();

  const QFileInfo program(QCoreApplication::applicationFilePath());
  const std::string apptitle =
      apptitle_from_program_name(program_base_name(program.fileName().toStdString()));
  const std::string config_file_name =
      settings_file_location(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString());

  MainWindow window(apptitle, config_file_name, desktop_platform());
  window.load_data();
  window.show();
  window.read_memory_budget();
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1) window.choose_given_folder(arguments.at(1));
  install_screenshot_hook(window);

  const int status = application.exec();
  // A folder tool or the delivery stops at its next step, so that nothing is left half done.
  if (!window.state().is_running) window.wait_for_worker();
  if (window.worker_alive()) {
    // A ledger job still runs: end now, without unwinding under it, and leave no half-drawn file.
    remove_temporary_files_at_exit();
    std::_Exit(status);
  }
  return status;
}
