// An album slot: its frames, number, header line, page label, memo, shoot-date footer and photo.
#include <algorithm>
#include <string_view>

#include "ledger/line_break.h"
#include "ledger/memo_text.h"
#include "ledger/page_contents.h"
#include "tree/photo_tree.h"

namespace {

// Swaps one byte for one; in UTF-8 neither mark occurs inside a multibyte character, so Japanese
// text stays whole.
std::string with_spaces_for_breaks(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == ';' || c == ',') c = ' ';
  return out;
}

// One line: the construction name, then " > " and the work type when there is one.
std::string header_line(const std::string& kouji_mei, const std::string& display_kousyu) {
  std::string header = with_spaces_for_breaks(kouji_mei);
  if (!display_kousyu.empty()) header += " > " + with_spaces_for_breaks(display_kousyu);
  return header;
}

// The verticals of the frame and of the memo box left to right, then their tops and bottoms.
std::vector<Segment> slot_frame(const SlotGeometry& slot) {
  const Box& number = slot.number_column;
  const Box& cell = slot.photo.cell;
  const Box& memo = slot.memo.box;
  std::vector<Segment> frame;
  // All three verticals take their height from the number column; the photo cell lends only its
  // right edge, so the row's closing line below starts and ends on the same corners.
  for (double x : {number.left, number.right, cell.right}) frame.push_back({x, number.top, x, number.bottom});
  for (double x : {memo.left, memo.right}) frame.push_back({x, memo.top, x, memo.bottom});
  frame.push_back({number.left, number.top, cell.right, number.top});
  frame.push_back({memo.left, memo.top, memo.right, memo.top});
  frame.push_back({number.left, number.bottom, cell.right, number.bottom});
  frame.push_back({memo.left, memo.bottom, memo.right, memo.bottom});
  return frame;
}

}  // namespace

SlotContents slot_contents(const LedgerLayout& layout, const LabelSet& labels, const EntrySnapshot& entries,
                           const PhotoEntries& photo_entries, const PlannedSlot& slot, const PreparedPhoto* photo,
                           bool shoot_date_checked) {
  const AlbumPageGeometry& page = layout.album_page;
  // at() throws std::out_of_range for an index beyond the layout's slots, and for a negative one,
  // which the cast turns into a huge value.
  const SlotGeometry& geometry = page.page_slots.at(static_cast<std::size_t>(slot.slot_index));
  const Box& number_column = geometry.number_column;
  SlotContents contents;
  contents.margin_x = page.margin_x;
  contents.margin_y = page.margin_y;
  contents.frame = slot_frame(geometry);

  contents.number = {std::to_string(slot.number),
                     {(number_column.left + number_column.right) / 2, (number_column.top + number_column.bottom) / 2,
                      Align::centre, VAlign::middle, geometry.number_size}};
  contents.header = {header_line(entries.kouji_mei, slot.display_kousyu), page.header};
  // Only the page's first slot sets the label, so a page of several slots gets it once.
  if (slot.slot_index == 0) contents.page_label = PlacedText{std::to_string(slot.page_label) + " page", page.page_label};

  // A photo not prepared still shows its entry's words.
  const PhotoWords words = photo_words(photo_entries.find(entry_key(slot.photo->components)),
                                       photo ? *photo : PreparedPhoto{});
  // The words come from the entry and the prepared photo, the work content from the photo's path
  // components; memo_text joins them before any line breaking.
  const std::string memo = memo_text(labels, entries.kouji_mei, slot.display_kousyu,
                                     work_content_memo(slot.photo->components), words, geometry.memo);
  // The memo keeps its marks as memo_text returns them, whereas title-page values swap ";" for ","
  // first and pass false here.
  contents.memo = {format_text_by_width(memo, geometry.memo.columns, geometry.memo.rows, true), geometry.memo.text};

  // The null test must come before shoot_date is read. When the date is not shown the footer still
  // gets its place, with an empty text.
  const bool show_date = shoot_date_checked && photo && !photo->shoot_date.empty();
  contents.footer = {show_date ? "撮影日時：" + photo->shoot_date : std::string(), geometry.footer};

  const Box& memo_box = geometry.memo.box;
  // The smallest box round number column, photo cell and memo: with the column from 10, the cell
  // ending at 110 and the memo spanning 115 to 190, it runs from 10 to 190.
  contents.outline = {std::min(number_column.left, memo_box.left), std::min(number_column.top, memo_box.top),
                      std::max(geometry.photo.cell.right, memo_box.right),
                      std::max(number_column.bottom, memo_box.bottom)};
  if (photo) contents.photo_box = photo_box({photo->width, photo->height}, geometry.photo, page.margin_x, page.margin_y);
  return contents;
}

// Gathers what one photo needs before it is prepared: its path, its turn, and the signboard's
// captions and values. The entry is looked up by the same key as in slot_contents, so the turn and
// the memo's words belong to one entry. Without an entry the request keeps its default turn.
PhotoRequest ledger_photo_request(const LabelSet& labels, const EntrySnapshot& entries,
                                  const PhotoEntries& photo_entries, const PhotoRecord& photo) {
  PhotoRequest r;
  r.listed_path = photo.path;
  if (const PhotoEntry* entry = photo_entries.find(entry_key(photo.components))) r.turn_degrees = entry->ledger_turn;
  const ControlCodes codes = control_codes(photo.components);
  r.board.corner = codes.corner;
  r.board.align = codes.align;
  r.board.caption_kouji_mei = labels.title_kouji_mei;
  r.board.caption_kousyu_mei = labels.title_kousyu_mei;
  r.board.caption_koujibasyo = labels.title_koujibasyo;
  r.board.kouji_mei = entries.kouji_mei;
  // Derived from the photo's own components, as no planned slot is at hand here.
  r.board.display_kousyu = photo_group(photo.components).display_kousyu;
  r.board.kouji_kasyo = entries.kouji_kasyo;
  r.board.sekounaiyou = work_content_signboard(photo.components);
  return r;
}
