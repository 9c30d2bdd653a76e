#pragma once
// What a title page and an album slot show and where.
#include <string>

#include "ledger/drawing.h"
#include "ledger/memo_text.h"
#include "project/labels.h"

struct PreparedPhoto;

void draw_title_page(DrawContext& ctx, const LabelSet& labels, const EntrySnapshot& entries,
                     const std::string& display_kousyu);

struct AlbumSlot {
  int file_count_in_folder = 0;  // mod 3 is the slot index; + 1 the photo number
  int kousyu_page_count = 0;     // + 1 is the page label number
  std::string display_kousyu;
  std::string sekounaiyou;  // work content, memo form
  PhotoWords words;         // the photo's own words, after the memo's entries
};

// Frames, number, header line, page label, memo, shoot-date footer (when `shoot_date_checked`
// and the photo has a date) and the photo itself.
void draw_album_slot(DrawContext& ctx, const LabelSet& labels, const EntrySnapshot& entries,
                     const AlbumSlot& slot, bool shoot_date_checked, const PreparedPhoto& photo);
