#pragma once
// One ledger job: a count run or a create run over the photos of the chosen work type, both
// walking the same paging plan.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "graphics/ledger_font.h"
#include "host/host.h"
#include "host/job_end.h"
#include "host/memory_budget.h"
#include "ledger/ledger_layout.h"
#include "photo/prepared_photo.h"
#include "project/labels.h"
#include "project/photo_entries.h"
#include "tree/photo_record.h"

// The work-type list's first entry, and the work type meaning every work type at once.
inline constexpr const char* all_work_types = "[一括作成]";

// A count run tallies the pages; a create run draws them into the ledger.
enum class RunKind { count, create };

// Everything a ledger job works from, set up by the front end before it starts.
struct LedgerRequest {
  RunKind kind = RunKind::count;           // count the pages, or draw and save the ledger
  std::filesystem::path project_folder;    // the chosen project folder
  std::filesystem::path memory_file_name;  // the project file
  std::string kouji_mei;                   // the project folder's own name
  LabelSet labels;
  std::string apptitle;                     // window title, for the PDF's Creator
  std::string preferred_font = font_path;  // the font file tried first
  // The fields as they stood when the run was started (the 工種 field before this run
  // refreshes it); everything the job prints, names or stores comes from them.
  EntrySnapshot entries;
  std::string work_type = all_work_types;  // the work-type list's text
  bool shoot_date = false;                 // the check box at the start, kept in the project file
  // The check box as it stands now, read anew for every photo of a create run; without one,
  // `shoot_date` holds for the whole run.
  std::shared_ptr<const std::atomic<bool>> shoot_date_shown;
  // The project file's "写真情報": photos marked 除外 are left out, and a photo's own words go
  // into its memo box.
  PhotoEntries photo_entries;
  // How the pages are paged and drawn; its name is kept in the project file.
  LedgerLayout layout = default_ledger_layout();
  // What a create run writes: the PDF, the Excel workbook of the same pages, or both from one
  // pass over the photos.
  bool pdf = true;
  bool xlsx = false;
  // The memory the run may take; its photo workers are sized from it.
  unsigned memory_mb = default_memory_mb;
};

// How the ledger job ended, with what it leaves in the program state and what the front end shows.
struct LedgerOutcome {
  std::string kousyu;      // group key of the last group
  std::string kousyu_mei;  // work type of this job ("" for all)
  int title_page_count = 0;
  int page_count = 0;
  int photo_count = 0;
  std::filesystem::path pdf_path;   // the ledger of a create run that was saved, else empty
  std::filesystem::path xlsx_path;  // its workbook, when one was asked for and saved
  End end = End::done;
  bool before_start = false;  // failed before the run began: the project file was not written
  // done: the count run's info line, or the create run's completion text;
  // nothing_to_do: that there are no photos.
  std::string text;
  JobFailure failure;  // failed: the error message, and the failure for the error output
};

// Runs the job to its end. Failures are caught and told in the outcome, never thrown.
LedgerOutcome create_file_list(const LedgerRequest& request, Host& host);
// The same for a count run, whatever `request.kind` says; a program that only counts links it
// without the create run's drawing and the libraries behind it.
LedgerOutcome count_file_list(const LedgerRequest& request, Host& host);

// "Made by {apptitle} " (with the trailing blank).
std::string pdf_creator(const std::string& apptitle);
// Window title from the executable's base name: every "_" becomes " Ver.".
std::string apptitle_from_program_name(const std::string& base_name);
