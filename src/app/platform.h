#pragma once
// Everything the window asks of the desktop, behind one seam so tests can script it and no
// native dialog or viewer opens while they run.
#include <QString>

class QWidget;

// A report for show_report.
struct ReportText {
  QString summary;
  QString details;      // shown first; it may group many lines into one
  QString all_details;  // every line, behind a button; empty when it is the same as `details`
  bool error = false;   // the report tells of a refusal: the error icon
};

class Platform {
 public:
  virtual ~Platform() = default;

  // An empty result means the user cancelled. An empty start folder is the chooser's default.
  virtual QString choose_folder(QWidget* parent, const QString& start_dir) = 0;
  virtual QString choose_file(QWidget* parent, const QString& title, const QString& start_dir,
                              const QString& filter) = 0;

  virtual void show_info(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void show_warning(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void show_error(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
  // A message whose details may run long (a list of findings): they scroll. Without a dialog
  // of its own, a desktop shows both as one message.
  virtual void show_report(QWidget* parent, const QString& title, const ReportText& report) {
    const QString text = report.details.isEmpty() ? report.summary : report.summary + "\n\n" + report.details;
    if (report.error)
      show_error(parent, title, text);
    else
      show_info(parent, title, text);
  }

  // Opens a file in the desktop's application for it; throws std::runtime_error on failure.
  virtual void open_file(const QString& path) = 0;
  // Shows the file selected in the file manager, or at least its folder.
  virtual void show_in_file_manager(const QString& path) = 0;
};

// The real desktop: Qt's dialogs and desktop services.
Platform& desktop_platform();
