#pragma once
// How the folder tools talk to whoever runs them: the window (Qt dialogs, status bar), the
// command line (standard error), or a test's recorder. The tools run on the caller's thread.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct FileFilter {
  std::string name;     // "ZIP files"
  std::string pattern;  // "*.zip"
};

class ToolHost {
 public:
  virtual ~ToolHost() = default;

  // Shows a status line; the window also processes its pending events here.
  virtual void status(const std::string& text) = 0;
  // Item `done` of `total` has just been handled; its status line follows. Only for hosts that
  // draw a progress bar.
  virtual void progress(std::size_t /*done*/, std::size_t /*total*/) {}

  // Dialogs; they block until answered or closed.
  virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;
  virtual void show_info(const std::string& title, const std::string& text) = 0;

  // The user's interrupt (Ctrl+C on a console); read between the steps of a long run.
  virtual bool interrupted() = 0;

  // Shows the file selected in the system's file manager; returns when that has been started.
  virtual void show_in_file_manager(const std::filesystem::path& file) = 0;
  // A file-open chooser; nothing when the user cancels.
  virtual std::optional<std::filesystem::path> choose_zip_file(
      const std::string& title, const std::vector<FileFilter>& filters) = 0;
};
