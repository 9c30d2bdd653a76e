#include "ledger/ledger_pdf.h"

#include <cairo-pdf.h>

#include <stdexcept>

#include "ledger/temporary_files.h"
#include "text/path_text.h"

namespace fs = std::filesystem;

namespace {

template <typename Output>
cairo_status_t write_chunk(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Output*>(closure);
  out->file.write(reinterpret_cast<const char*>(data), length);
  if (!out->file) {
    out->failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

LedgerPdf::LedgerPdf(const fs::path& pdf_path, const DocumentInfo& info, cairo_font_face_t* font)
    : pdf_path_(pdf_path) {
  // Not a photo name, so a run that dies before removing it never feeds it to a later run.
  temp_path_ = pdf_path;
  temp_path_ += ".drawing.tmp";
  register_temporary_file(temp_path_);
  out_.file.open(temp_path_, std::ios::binary | std::ios::trunc);
  if (!out_.file) {
    forget_temporary_file(temp_path_);
    throw std::runtime_error("PDFの一時ファイルを作成できません: " + utf8_of(temp_path_));
  }
  surface_.reset(cairo_pdf_surface_create_for_stream(&write_chunk<Output>, &out_, a4_width_pt, a4_height_pt));
  cairo_surface_t* surface = surface_.get();
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, info.title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, info.subject.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, info.author.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_KEYWORDS, info.keywords.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, info.creator.c_str());
  ctx_.cr.reset(cairo_create(surface));
  ctx_.font = font;
  cairo_t* cr = ctx_.cr.get();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_face(cr, font);
  cairo_set_font_size(cr, 11);
}

LedgerPdf::~LedgerPdf() { discard(); }

void LedgerPdf::discard() {
  ctx_.cr.reset();
  ctx_.page_images.clear();
  surface_.reset();
  if (out_.file.is_open()) out_.file.close();
  std::error_code ec;
  fs::remove(temp_path_, ec);
  forget_temporary_file(temp_path_);
}

void LedgerPdf::save() {
  ctx_.cr.reset();
  cairo_surface_finish(surface_.get());
  cairo_status_t status = cairo_surface_status(surface_.get());
  ctx_.page_images.clear();
  surface_.reset();
  out_.file.close();
  if (status != CAIRO_STATUS_SUCCESS || out_.failed || out_.file.fail()) {
    std::string reason = out_.failed ? "書き込みに失敗しました" : cairo_status_to_string(status);
    discard();
    throw std::runtime_error(reason);
  }
  std::error_code ec;
  fs::rename(temp_path_, pdf_path_, ec);
  if (ec) {
    discard();
    throw std::runtime_error(ec.message());
  }
  forget_temporary_file(temp_path_);
}
