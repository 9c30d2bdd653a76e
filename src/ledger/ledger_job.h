#pragma once
// One ledger job: a count run or a create run over the photos of the chosen work type, both
// walking the same paging plan.
#include <filesystem>
#include <string>

#include "graphics/ledger_font.h"
#include "ledger/job_host.h"
#include "project/labels.h"

// The work-type list's first entry, and the work type meaning every work type at once.
inline constexpr const char* all_work_types = "[一括作成]";

struct JobRequest {
  RunKind kind = RunKind::count;           // count the pages, or draw and save the ledger
  std::filesystem::path project_folder;    // the chosen project folder
  std::filesystem::path memory_file_name;  // the project file
  std::string kouji_mei;                   // the project folder's own name
  LabelSet labels;
  std::string apptitle;                     // window title, for the PDF's Creator
  std::string preferred_font = font_path;  // the font file tried first
};

// What the job leaves in the program state.
struct JobOutcome {
  std::string kousyu;      // group key of the last group
  std::string kousyu_mei;  // work type of this job ("" for all)
  int title_page_count = 0;
  int page_count = 0;
  int photo_count = 0;
  std::filesystem::path pdf_path;  // the ledger of a create run that was saved, else empty
  enum class End { finished, no_photos, stopped, failed, preparation_failed } end = End::finished;
};

// Runs the job to its end and reports it to the host; every way out passes through
// host.finished() once. Failures are caught and shown through the host, never thrown.
JobOutcome create_file_list(const JobRequest& request, JobHost& host);

// "Made by {apptitle} " (with the trailing blank).
std::string pdf_creator(const std::string& apptitle);
// Window title from the executable's base name: every "_" becomes " Ver.".
std::string apptitle_from_program_name(const std::string& base_name);
