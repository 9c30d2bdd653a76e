#pragma once
// The folder tools on a terminal: status lines on standard error, a progress bar beneath them
// when standard error is a terminal, questions answered by --yes or typed in.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/terminal.h"
#include "host/tool_host.h"

class TerminalToolHost : public ToolHost {
 public:
  TerminalToolHost(bool assume_yes, std::optional<std::filesystem::path> archive);

  void status(const std::string& text) override;
  void progress(std::size_t done, std::size_t total) override;
  bool ask_yes_no(const std::string& title, const std::string& text) override;
  void show_info(const std::string& title, const std::string& text) override;
  void show_error(const std::string& title, const std::string& text) override;
  bool interrupted() override;
  void show_in_file_manager(const std::filesystem::path& file) override;
  std::optional<std::filesystem::path> choose_zip_file(
      const std::string& title, const std::vector<FileFilter>& filters) override;

  // A question came while nobody could answer it (no --yes, standard input not a terminal).
  bool question_unanswered() const { return question_unanswered_; }

 private:
  bool assume_yes_;
  std::optional<std::filesystem::path> archive_;
  StatusLines lines_;
  bool question_unanswered_ = false;
};
