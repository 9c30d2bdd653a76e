#pragma once
// The ledger as an Excel workbook, page for page the PDF: one worksheet per group, each page a
// band of rows that prints as the PDF's page. libxlsxwriter writes it in constant-memory mode
// into a work folder of its own outside the project folder, where each prepared photo waits as
// a file until the workbook is closed; save() then copies the workbook beside the target under
// a temporary name and renames it onto the target, so a failed or stopped run leaves an
// existing workbook as it was and no partial file.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ledger/document_info.h"
#include "ledger/page_contents.h"

class LedgerWorkbook {
 public:
  // Throws std::runtime_error when the work folder or the workbook cannot be made.
  LedgerWorkbook(const std::filesystem::path& xlsx_path, const DocumentInfo& info, const LedgerLayout& layout);
  ~LedgerWorkbook();  // discards an unsaved workbook
  LedgerWorkbook(const LedgerWorkbook&) = delete;
  LedgerWorkbook& operator=(const LedgerWorkbook&) = delete;

  // A group's title page: its sheet begins with it.
  void title_page(const PlannedTitlePage& page, const TitlePageContents& contents);
  // A slot of the current album page; `photo`'s JPEG goes in as it is. Throws std::runtime_error
  // when the photo cannot be kept for the workbook.
  void album_slot(const SlotContents& contents, const PreparedPhoto& photo, const std::string& photo_name);
  // Writes the page's rows. Throws std::runtime_error.
  void page_end();
  // Closes the workbook and moves it onto its name; throws std::runtime_error.
  void save();
  // Drops the workbook without saving.
  void discard();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A sheet holds at most this many pages (Excel's manual page breaks stop at 1,023); a group
// with more goes on in a next sheet.
inline constexpr int pages_per_sheet = 1000;
