#pragma once
// How the folder tools talk to whoever runs them: the window (Qt dialogs, status bar), the
// command line (standard error), or a test's recorder. The tools run on the caller's thread.
// Status lines, progress, questions and messages are those of every host; a tool also reads
// the user's interrupt and uses the desktop's file manager and file chooser.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

struct FileFilter {
  std::string name;     // "ZIP files"
  std::string pattern;  // "*.zip"
};

class ToolHost : public Host {
 public:
  // Questions and messages block until answered or closed.
  virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;
  virtual void show_info(const std::string& title, const std::string& text) = 0;
  virtual void show_error(const std::string& title, const std::string& text) = 0;
  virtual void show_warning(const std::string& title, const std::string& text) { show_info(title, text); }
  bool stop_requested() override { return interrupted(); }

  // The user's interrupt (Ctrl+C on a console); read between the steps of a long run.
  virtual bool interrupted() = 0;

  // Shows the file selected in the system's file manager; returns when that has been started.
  virtual void show_in_file_manager(const std::filesystem::path& file) = 0;
  // A file-open chooser; nothing when the user cancels.
  virtual std::optional<std::filesystem::path> choose_zip_file(
      const std::string& title, const std::vector<FileFilter>& filters) = 0;
};
