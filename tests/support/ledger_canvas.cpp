#include "support/ledger_canvas.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <stdexcept>

LedgerCanvas::LedgerCanvas(const std::filesystem::path& pdf) : font_(find_ledger_font()) {
  surface_ = cairo_pdf_surface_create(pdf.string().c_str(), a4_width_pt, a4_height_pt);
  ctx_.cr = cairo_create(surface_);
  ctx_.font = font_.cairo_face();
  if (cairo_status(ctx_.cr) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(cairo_status_to_string(cairo_status(ctx_.cr)));
}

void LedgerCanvas::finish() {
  if (finished_) return;
  finished_ = true;
  cairo_destroy(ctx_.cr);
  ctx_.cr = nullptr;
  // cairo writes a page drawn on but not yet shown as the last page.
  cairo_surface_finish(surface_);
  cairo_status_t status = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  for (cairo_surface_t* image : ctx_.page_images) cairo_surface_destroy(image);
  ctx_.page_images.clear();
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
}

LedgerCanvas::~LedgerCanvas() {
  try {
    finish();
  } catch (...) {
  }
}
