/*
 * Opens a cairo PDF surface of the layout's page size, lends out one drawing context on it, and
 * closes the file once, by finish() or else in the destructor.
 */
#include "support/ledger_canvas.h"

#include <cairo-pdf.h>

#include "ledger/ledger_layout.h"

LedgerCanvas::LedgerCanvas(const std::filesystem::path& pdf) : font_(find_ledger_font()) {
  const LedgerLayout& layout = default_ledger_layout();
  ctx_.a4_height = layout.page_height_mm() * mm_to_pt;
  surface_.reset(cairo_pdf_surface_create(pdf.string().c_str(), layout.page_width_mm() * mm_to_pt, ctx_.a4_height));
  ctx_.cr = create_cairo(surface_.get());
  ctx_.font = font_.cairo_face();
}

void LedgerCanvas::finish() {
  if (finished_) return;
  finished_ = true;
  ctx_.cr.reset();
  // cairo writes a page drawn on but not yet shown as the last page.
  cairo_surface_finish(surface_.get());
  // Read before the reset drops the surface, but checked last, so a throw leaves nothing
  // unreleased.
  cairo_status_t status = cairo_surface_status(surface_.get());
  surface_.reset();
  ctx_.page_images.clear();
  check_cairo(status);
}

LedgerCanvas::~LedgerCanvas() {
  try {
    finish();
  } catch (...) {
  }
}
