#pragma once
// A cairo PDF canvas of the default layout's page size with the ledger font and a drawing
// context, for tests that draw pages and read them back.
#include <filesystem>

#include "graphics/ledger_font.h"
#include "ledger/drawing.h"

class LedgerCanvas {
 public:
  explicit LedgerCanvas(const std::filesystem::path& pdf);
  ~LedgerCanvas();
  LedgerCanvas(const LedgerCanvas&) = delete;
  LedgerCanvas& operator=(const LedgerCanvas&) = delete;

  DrawContext& ctx() { return ctx_; }
  // Writes the file, with a page drawn on but not ended as its last page; no drawing after.
  void finish();

 private:
  LedgerFont font_;
  CairoSurfacePtr surface_;
  DrawContext ctx_;
  bool finished_ = false;
};
