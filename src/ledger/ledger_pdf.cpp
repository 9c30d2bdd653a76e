/*
 * Streams a cairo PDF into a temporary file beside the target and puts it in place only once the
 * drawing is complete. The constructor opens file, surface and context; pages are then drawn
 * through the context, and save() or discard() ends the work. Write errors inside cairo's callback
 * are kept in out_ until save() reports them.
 */
#include "ledger/ledger_pdf.h"

#include <cairo-pdf.h>

#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/path_text.h"
#include "platform/system_reason.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

template <typename Output>
cairo_status_t write_chunk(void* closure, const unsigned char* data, unsigned int length) {
  // The exception becomes a status here because it must not unwind through cairo's C code.
  auto* out = static_cast<Output*>(closure);
  try {
    out->file->write(std::string_view(reinterpret_cast<const char*>(data), length));
  } catch (const std::system_error& e) {
    // The first failure is the one to tell; cairo only knows that a write failed.
    if (!out->failed) out->reason = system_reason(e.code());
    out->failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

LedgerPdf::LedgerPdf(const fs::path& pdf_path, const DocumentInfo& info, cairo_font_face_t* font,
                     const LedgerLayout& layout)
    : pdf_path_(pdf_path) {
  try {
    out_.file.emplace(pdf_path.parent_path());
  } catch (const std::system_error& e) {
    throw std::runtime_error("PDFの一時ファイルを作成できません: " + utf8_of(pdf_path.parent_path()) + ": " +
                             system_reason(e.code()));
  }
  // The layout has already swapped the sides for landscape; 254 mm becomes 720 pt.
  const double width_pt = layout.page_width_mm() * mm_to_pt, height_pt = layout.page_height_mm() * mm_to_pt;
  // cairo keeps the address of out_ and writes through it until the surface is finished.
  surface_.reset(cairo_pdf_surface_create_for_stream(&write_chunk<Output>, &out_, width_pt, height_pt));
  cairo_surface_t* surface = surface_.get();
  // A folder name or option with bytes that are not UTF-8 would put the surface in an error
  // state that fails the run at its first photo.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, valid_utf8(info.title).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, valid_utf8(info.subject).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, valid_utf8(info.author).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_KEYWORDS, valid_utf8(info.keywords).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, valid_utf8(info.creator).c_str());
  ctx_.cr.reset(cairo_create(surface));
  ctx_.font = font;
  ctx_.a4_height = height_pt;
  cairo_t* cr = ctx_.cr.get();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_face(cr, font);
  cairo_set_font_size(cr, 11);
}

LedgerPdf::~LedgerPdf() { discard(); }

void LedgerPdf::discard() {
  // Context before surface, and the file last: destroying an unfinished surface still writes its
  // remaining output through out_.file. Repeated calls find everything empty, so the destructor
  // may follow either ending.
  ctx_.cr.reset();
  ctx_.page_images.clear();
  surface_.reset();
  out_.file.reset();  // removes the drawing
}

void LedgerPdf::save() {
  ctx_.cr.reset();
  // Finishing writes the rest of the PDF, so errors can first appear here; the status must be read
  // before the surface is released.
  cairo_surface_finish(surface_.get());
  cairo_status_t status = cairo_surface_status(surface_.get());
  ctx_.page_images.clear();
  surface_.reset();
  if (status != CAIRO_STATUS_SUCCESS || out_.failed) {
    std::string reason = out_.failed ? "書き込みに失敗しました: " + out_.reason
                                     : std::string("PDFを作成できません（") + cairo_status_to_string(status) + "）";
    discard();
    throw std::runtime_error(reason);
  }
  try {
    out_.file->move_onto(pdf_path_);
  } catch (const std::system_error& e) {
    discard();
    throw std::runtime_error(system_reason(e.code()));
  }
  // Leaves nothing for the destructor's discard() to remove.
  out_.file.reset();
}
