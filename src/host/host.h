#pragma once
// What every long run (the ledger job, the folder tools) tells whoever runs it, and asks:
// status lines, progress, questions and messages. The window shows them in its status bar
// and dialogs, the command line on the terminal, tests record them.
#include <cstddef>
#include <string>

class Host {
 public:
  virtual ~Host() = default;

  // A status line; the window also lets itself repaint here.
  virtual void status(const std::string& text) = 0;
  // Item `done` of `total` has been handled; only hosts that draw a progress bar take it.
  virtual void progress(std::size_t /*done*/, std::size_t /*total*/) {}

  // Questions and messages block until answered or closed.
  virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;
  virtual void show_info(const std::string& title, const std::string& text) = 0;
  virtual void show_error(const std::string& title, const std::string& text) = 0;
  // A message that something went partly wrong; hosts without a look of their own for it
  // show it as any message.
  virtual void show_warning(const std::string& title, const std::string& text) { show_info(title, text); }
};
