#pragma once
// Shoot-date renaming: every photo under the project folder gets its shoot date in front of
// its name, so that the ledger takes the photos of a folder in shoot order.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/job_end.h"

inline constexpr const char* shoot_date_marks = "[]{}_";

// What a front end asks before the renaming starts, and shows when the answer is no.
inline constexpr const char* rename_question = "ファイル名に撮影日時を付加しますよろしいですか？";
inline constexpr const char* rename_declined_text = "処理を中止しました。";

// A name (without its extension) that already starts with a shoot date: fourteen decimal
// digits (any script), then somewhere an underscore followed by at least one more character.
bool has_shoot_date_prefix(std::string_view stem);
// "{date}[]{}_{stem}{ext}", or "{date}[]{}_{stem}_{k}{ext}" for k > 0.
std::string shoot_date_name(std::string_view date, std::string_view stem, std::string_view ext,
                            int k = 0);
// "[{i}/{n}] ({pct}%)" with one decimal.
std::string rename_progress_text(std::size_t i, std::size_t n);

struct RenameFailure {
  std::string name;    // the photo's name, as its status line shows it; empty for a note of two photos
  std::string reason;  // why it kept its name
};

struct RenameRequest {
  std::filesystem::path project_folder;
};

struct RenameReport {
  // nothing_to_do: no photo under the folder; failed: nothing was renamed, because the renamed
  // photos' entries could not be carried.
  End end = End::done;
  std::size_t renamed = 0;
  std::size_t skipped = 0;
  std::size_t unrenamed = 0;  // photos that kept their names for a failure
  std::vector<RenameFailure> failures;  // in the order of the run
  JobFailure failure;                   // why the run failed
};

// The final message: "撮影日時を付加しました", or when photos kept their names, the count
// and the first of them with their reasons, one a line.
std::string rename_result_text(const std::vector<RenameFailure>& failures);

// Whether no photo was renamed and some failed: a run that changed nothing it meant to.
bool rename_failed_throughout(const RenameReport& report);
// "{n} 件中 {n} 件を変更できませんでした" with the failures one a line, as rename_result_text
// names them, when the run failed throughout; otherwise rename_result_text.
std::string rename_report_text(const RenameReport& report);

// Renames every photo (.jpg, .jpeg, .heic in any case) under the folder, "_" folders included,
// reporting each one in a status line, in the ledger's order; a failed rename does not stop the
// run. The front end
// has asked rename_question before.
RenameReport rename_images_with_progress(const RenameRequest& request, Host& host);
