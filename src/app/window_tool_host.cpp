/*
 * Translates between the folder tools and the desktop. Their UTF-8 strings and paths become Qt
 * text on the way to the platform object, and a chosen file comes back as a path. Status lines
 * take a separate way, through the callback given at construction. The window and the platform are
 * held by reference, so both must outlive this host.
 */
#include "app/window_tool_host.h"

#include <QString>

#include "app/platform.h"
#include "app/window_look.h"
#include "platform/interrupt_signal.h"
#include "platform/path_text.h"

WindowToolHost::WindowToolHost(QWidget& window, Platform& platform,
                               std::function<void(const std::string&)> show_status)
    : window_(window), platform_(platform), show_status_(std::move(show_status)) {}

void WindowToolHost::status(const std::string& text) { show_status_(text); }

bool WindowToolHost::ask_yes_no(const std::string& title, const std::string& text) {
  return platform_.ask_yes_no(&window_, q(title), q(text));
}

void WindowToolHost::show_info(const std::string& title, const std::string& text) {
  platform_.show_info(&window_, q(title), q(text));
}

void WindowToolHost::show_error(const std::string& title, const std::string& text) {
  platform_.show_error(&window_, q(title), q(text));
}

void WindowToolHost::show_warning(const std::string& title, const std::string& text) {
  platform_.show_warning(&window_, q(title), q(text));
}

bool WindowToolHost::interrupted() { return InterruptCatcher::raised(); }

void WindowToolHost::show_in_file_manager(const std::filesystem::path& file) {
  platform_.show_in_file_manager(q(utf8_of(file)));
}

std::optional<std::filesystem::path> WindowToolHost::choose_zip_file(
    const std::string& title, const std::vector<FileFilter>& filters) {
  // An empty start folder: the chooser opens at its own default.
  const QString chosen = platform_.choose_file(&window_, q(title), QString(), q(file_dialog_filter(filters)));
  // An empty answer becomes nullopt, so the caller never receives an empty path as if it were a
  // choice.
  if (chosen.isEmpty()) return std::nullopt;
  return path_of_utf8(chosen.toStdString());
}

std::string file_dialog_filter(const std::vector<FileFilter>& filters) {
  std::string joined;
  for (const FileFilter& filter : filters) {
    // The separator is added only after an earlier filter, so one filter gets none and an empty
    // list gives "".
    if (!joined.empty()) joined += ";;";
    joined += filter.name + " (" + filter.pattern + ")";
  }
  return joined;
}
