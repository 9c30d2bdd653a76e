#pragma once
// The ledger's PDF canvas. Pages are drawn into a temporary file of its own beside the ledger,
// which replaces the ledger in one rename at save(): a failed or stopped run leaves an existing
// ledger as it was and no partial file, and two runs at once never share a file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ledger/document_info.h"
#include "ledger/drawing.h"
#include "ledger/ledger_layout.h"
#include "platform/temporary_file.h"

class LedgerPdf {
 public:
  // Pages of the layout's size. Throws std::runtime_error when the temporary file cannot be
  // created.
  LedgerPdf(const std::filesystem::path& pdf_path, const DocumentInfo& info, cairo_font_face_t* font,
            const LedgerLayout& layout);
  ~LedgerPdf();  // discards an unsaved drawing
  LedgerPdf(const LedgerPdf&) = delete;
  LedgerPdf& operator=(const LedgerPdf&) = delete;

  DrawContext& context() { return ctx_; }
  // Finishes the document and moves it onto the ledger's name; throws std::runtime_error.
  void save();
  // Removes the temporary file without saving.
  void discard();

 private:
  std::filesystem::path pdf_path_;
  struct Output {
    std::optional<TemporaryFile> file;
    bool failed = false;
    std::string reason;  // of the first failed write
  } out_;
  CairoSurfacePtr surface_;
  DrawContext ctx_;
};
