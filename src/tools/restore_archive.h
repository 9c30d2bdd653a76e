#pragma once
// Extracting an archive into the folder that holds it, and the menu command that does it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "host/tool_host.h"

// Extracts every member, in the archive's order, below `dest_folder` and nowhere else: member
// names are cut down by member_path_components, missing folders are created, existing files
// are overwritten, and no path is ever written through a symbolic link found in the folder.
// Link members become plain files holding their link text. `extracted(i, n)` follows each
// member. Before anything is written, an archive whose members share their data or declare
// more than the folder's free space is refused, and when members would replace existing files
// `may_replace(count)` is asked first (no question: they are replaced). Returns the number of
// members; throws std::runtime_error with the failure's text (not a ZIP archive, damaged or
// encrypted member, unwritable file), leaving what was extracted before it,
// ExtractionInterrupted once `cancelled` returns true and ExtractionDeclined when
// `may_replace` says no.
std::uint64_t extract_archive(const std::filesystem::path& zip_path,
                              const std::filesystem::path& dest_folder,
                              const std::function<void(std::uint64_t i, std::uint64_t n)>& extracted,
                              const std::function<bool()>& cancelled = {},
                              const std::function<bool(std::uint64_t count)>& may_replace = {});

// The interrupt met at member i of n; the text is the status line that says so.
struct ExtractionInterrupted : std::runtime_error {
  ExtractionInterrupted(std::uint64_t i, std::uint64_t n);
};

// Existing files were not to be replaced; nothing was written.
struct ExtractionDeclined : std::runtime_error {
  ExtractionDeclined();
};

// The question before existing files are replaced.
std::string replace_question(std::uint64_t count);

struct RestoreReport {
  // `declined`: existing files were not to be replaced, so nothing was written.
  enum class End { cancelled, declined, empty, finished, failed, interrupted } end = End::finished;
  std::string error;  // the failure's own text
};

// The menu command: chooses an archive and extracts it into the folder that holds it, asking
// first when that replaces existing files, reporting progress and the result in the status bar
// only.
RestoreReport unzip_with_gui_status(ToolHost& host);
