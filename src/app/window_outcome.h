#pragma once
// A job's end as the window shows it. Each job's outcome is turned into this view beside the
// command that started it; MainWindow::present shows any of them the same way, so a new job
// brings its turning and no case of its own.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/platform.h"
#include "host/job_end.h"

struct WindowOutcome {
  enum class Look { none, info, warning, error };

  WindowOutcome(End end_, JobFailure failure_, bool files_changed_ = false)
      : end(end_), failure(std::move(failure_)), files_changed(files_changed_) {}

  // A message box of that look, title and text.
  void box(Look look_, std::string title_, std::string text_) {
    look = look_;
    title = std::move(title_);
    text = std::move(text_);
  }

  End end;
  JobFailure failure;                    // a failure's trace goes to the error output first
  bool files_changed;                    // the job renamed or wrote photos: the photo view follows
  std::optional<std::string> status;     // then the status bar's text, when there is one
  std::optional<std::string> info_line;  // then the info line's, when the job gives one
  Look look = Look::none;                // then a message box, unless none
  std::string title;
  std::string text;
  std::optional<ReportText> report;  // or a report with its findings instead of the box
  std::string shown;                 // then shown in the file manager, unless empty
  std::filesystem::path opened;      // a ledger opened in the viewer last, unless empty
};
