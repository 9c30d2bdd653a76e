#pragma once
// The window's side of the folder tools: they run on the window's thread, so every call goes
// straight to the status bar and to the desktop seam.
#include <functional>

#include "host/tool_host.h"

class Platform;
class QWidget;

class WindowToolHost final : public ToolHost {
 public:
  // `show_status` puts a line into the window's status bar; dialogs open over `window`.
  WindowToolHost(QWidget& window, Platform& platform, std::function<void(const std::string&)> show_status);

  void status(const std::string& text) override;
  bool ask_yes_no(const std::string& title, const std::string& text) override;
  void show_info(const std::string& title, const std::string& text) override;
  void show_error(const std::string& title, const std::string& text) override;
  void show_warning(const std::string& title, const std::string& text) override;
  // Ctrl+C in the terminal that started the program, while an InterruptCatcher lives.
  bool interrupted() override;
  void show_in_file_manager(const std::filesystem::path& file) override;
  std::optional<std::filesystem::path> choose_zip_file(
      const std::string& title, const std::vector<FileFilter>& filters) override;

 private:
  QWidget& window_;
  Platform& platform_;
  std::function<void(const std::string&)> show_status_;
};

// Filters as Qt's file dialogs take them: "ZIP files (*.zip);;All files (*.*)".
std::string file_dialog_filter(const std::vector<FileFilter>& filters);
