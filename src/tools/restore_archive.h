#pragma once
// Extracting an archive into the folder that holds it, and the menu command that does it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "host/host.h"
#include "host/job_end.h"

// What an extraction of the archive into `dest_folder` would do, read before anything is
// written: how many members it has and how many existing files they would replace (each
// counted once). Throws std::runtime_error with the failure's text when the file is no
// archive, or when its members share their data or declare more than the folder's free space.
struct ArchiveScan {
  std::uint64_t members = 0;
  std::uint64_t replaced = 0;
};
ArchiveScan scan_archive(const std::filesystem::path& zip_path, const std::filesystem::path& dest_folder);

// Extracts every member, in the archive's order, below `dest_folder` and nowhere else: member
// names are cut down by member_path_components, missing folders are created, existing files
// are overwritten, and no path is ever written through a symbolic link found in the folder.
// Link members become plain files holding their link text. `extracted(i, n)` follows each
// member. The archive is refused first as scan_archive refuses it. Returns the number of
// members; throws std::runtime_error with the failure's text (not a ZIP archive, damaged or
// encrypted member, unwritable file), leaving what was extracted before it, and
// ExtractionInterrupted once `cancelled` returns true.
std::uint64_t extract_archive(const std::filesystem::path& zip_path,
                              const std::filesystem::path& dest_folder,
                              const std::function<void(std::uint64_t i, std::uint64_t n)>& extracted,
                              const std::function<bool()>& cancelled = {});

// The interrupt met at member i of n; the text is the status line that says so.
struct ExtractionInterrupted : std::runtime_error {
  ExtractionInterrupted(std::uint64_t i, std::uint64_t n);
};

// The question a front end asks before existing files are replaced, and what it shows when
// the chooser or that question was cancelled.
std::string replace_question(std::uint64_t count);
inline constexpr const char* restore_cancelled_text = "キャンセルされました";

// The archive the user chose; it is extracted into the folder that holds it.
struct RestoreRequest {
  std::filesystem::path archive;
};

// The restore's first half: what the extraction would replace.
struct RestoreScan {
  End end = End::done;  // done: ready to extract; or failed
  std::uint64_t replaced = 0;  // existing files the extraction would replace
  JobFailure failure;          // its text: the failure's own text
};
// A failure is told in the status line too.
RestoreScan scan_restore(const RestoreRequest& request, Host& host);

struct RestoreReport {
  End end = End::done;  // nothing_to_do: the archive holds no member
  JobFailure failure;   // its text: the failure's own text
};

// The menu command's second half, once the front end has the user's yes for what the scan
// found: extracts the archive into the folder that holds it, reporting progress and the result
// in the status line only.
RestoreReport unzip_with_gui_status(const RestoreRequest& request, Host& host);
