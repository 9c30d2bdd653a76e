#pragma once
// What a title page and an album slot show and where.
#include <string>

#include "ledger/drawing.h"
#include "ledger/memo_text.h"
#include "ledger/photo_box.h"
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

// An album slot's lines in millimetres down from the layout origin: the frame's top and bottom
// and the middle its photo and number are centred on.
struct SlotLines {
  double top = 0;
  double middle = 0;
  double bottom = 0;
};
SlotLines slot_lines(int slot_index);
// Where a slot's frames end on the right, and where its photo is centred across, from the
// layout origin.
inline constexpr double album_frame_right = 183;
inline constexpr double album_photo_centre_x = 57;
// The box a photo of that scaled size fills in the slot, from the page's edges.
PhotoBox album_photo_box(int slot_index, ScaledSize scaled);

// Frames, number, header line, page label, memo, shoot-date footer (when `shoot_date_checked`
// and the photo has a date) and the photo itself.
void draw_album_slot(DrawContext& ctx, const LabelSet& labels, const EntrySnapshot& entries,
                     const AlbumSlot& slot, bool shoot_date_checked, const PreparedPhoto& photo);
