#pragma once
// What a title page and an album slot show and where, worked out from the layout, the plan's
// slot and the job's texts. Every output (the PDF, the photo view's preview) draws these and
// decides no text and no place of its own.
#include <optional>
#include <string>
#include <vector>

#include "ledger/ledger_layout.h"
#include "ledger/page_plan.h"
#include "ledger/photo_box.h"
#include "photo/prepared_photo.h"
#include "project/labels.h"
#include "project/photo_entries.h"

// A straight stroke in layout coordinates.
struct Segment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A block of lines in line markup at its place.
struct PlacedText {
  std::string text;
  TextPlace place;
};

// One line squeezed to its place's width.
struct PlacedLine {
  std::string text;
  LinePlace place;
};

struct TitlePageContents {
  double margin_x = 0;  // the layout origin, from the page's left and top edges
  double margin_y = 0;
  std::vector<Segment> lines;     // in drawing order
  std::vector<PlacedText> texts;  // the title, then each row's caption and value
};

struct SlotContents {
  double margin_x = 0;  // the layout origin, from the page's left and top edges
  double margin_y = 0;
  std::vector<Segment> frame;  // in drawing order
  PlacedText number;
  PlacedLine header;
  std::optional<PlacedText> page_label;  // on the first slot of a page only
  PlacedText memo;                       // after line breaking
  PlacedText footer;                     // empty when no shoot date is shown
  Box outline;                           // the whole slot, frames included
  // From the page's edges; none for a photo that could not be prepared.
  std::optional<PhotoBox> photo_box;
};

TitlePageContents title_page_contents(const LedgerLayout& layout, const LabelSet& labels,
                                      const EntrySnapshot& entries, const PlannedTitlePage& page);

// `photo` is the slot's photo as prepared (its shoot date, blackboard words and scaled size),
// or null when it could not be; `shoot_date_checked` is the check box as it stands now.
SlotContents slot_contents(const LedgerLayout& layout, const LabelSet& labels, const EntrySnapshot& entries,
                           const PhotoEntries& photo_entries, const PlannedSlot& slot, const PreparedPhoto* photo,
                           bool shoot_date_checked);

// What is prepared for a slot's photo: the photo, with its signboard when the folders' codes
// ask for one, turned as its entry's 台帳の回転 says. The slot's contents need the prepared
// photo, so this comes before them.
PhotoRequest ledger_photo_request(const LabelSet& labels, const EntrySnapshot& entries,
                                  const PhotoEntries& photo_entries, const PhotoRecord& photo);
