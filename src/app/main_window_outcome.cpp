// Every job's end on the window: the one place that turns a job's view into the status bar,
// the info line, the dialogs and the desktop's viewers.
#include "app/main_window.h"

#include <iostream>

#include <QLabel>

#include "app/platform.h"
#include "app/window_look.h"
#include "app/window_outcome.h"
#include "platform/path_text.h"

void MainWindow::present(const WindowOutcome& outcome) {
  // Whatever a job changed before its end, the photo view's names must follow.
  if (outcome.files_changed) emit files_changed();
  if (outcome.end == End::failed && !outcome.failure.trace.empty()) std::cerr << outcome.failure.trace << '\n';
  if (outcome.status) set_status_message(*outcome.status);
  if (outcome.info_line) set_label_text(info_label, q(*outcome.info_line));
  if (outcome.report) {
    platform_.show_report(this, q(outcome.title), *outcome.report);
  } else {
    switch (outcome.look) {
      case WindowOutcome::Look::info:
        platform_.show_info(this, q(outcome.title), q(outcome.text));
        break;
      case WindowOutcome::Look::warning:
        platform_.show_warning(this, q(outcome.title), q(outcome.text));
        break;
      case WindowOutcome::Look::error:
        platform_.show_error(this, q(outcome.title), q(outcome.text));
        break;
      case WindowOutcome::Look::none:
        break;
    }
  }
  if (!outcome.shown.empty()) platform_.show_in_file_manager(q(outcome.shown));
  if (!outcome.opened.empty()) {
    const std::string path_text = utf8_of(std::filesystem::path(outcome.opened).make_preferred());
    try {
      platform_.open_file(q(utf8_of(outcome.opened)));
      set_status_message("PDFを開きました (" + path_text + ")");
    } catch (const std::exception& e) {
      set_status_message("エラー : PDFを開くことに失敗しました\u3000(" + path_text + "):\n" + e.what());
    }
  }
}
