/*
 * Draws the ledger's two kinds of page content: a title page in one call, and an album page slot
 * by slot, three to a page. Both set the context's margins first and then give coordinates from
 * that origin. Field texts are first brought into the comma and semicolon notation of
 * format_text_by_width, which does the wrapping. The album geometry comes from slot_lines, shared
 * by the drawing and by album_photo_box.
 */
#include "ledger/page_layout.h"

#include <string_view>

#include "ledger/line_break.h"
#include "ledger/memo_text.h"
#include "ledger/photo_placement.h"
#include "photo/prepared_photo.h"

namespace {

// Works byte by byte, which suits UTF-8 as long as `from` and `to` are ASCII: such bytes never
// occur inside a longer character.
std::string replace_chars(std::string_view text, std::string_view from, char to) {
  std::string out(text);
  for (char& c : out)
    if (from.find(c) != std::string_view::npos) c = to;
  return out;
}

// Title-page values never carry indented lines: ";" is already a plain break here.
std::string title_value(std::string_view field) {
  return format_text_by_width(replace_chars(field, ";", ','), 48, 6, false);
}

// The construction name, then an empty line and the work type when there is one.
std::string title_name_row(const std::string& kouji_mei, const std::string& display_kousyu) {
  // The doubled comma makes the empty line: "A" and "B" become "A,,B", three lines. Name, gap and
  // work type share the six lines.
  std::string value = replace_chars(kouji_mei, ";", ',');
  if (!display_kousyu.empty()) value += ",," + replace_chars(display_kousyu, ";", ',');
  return format_text_by_width(value, 48, 6, false);
}

// Break characters become blanks so that the header stays one line: "A;B" with "C,D" gives "A B >
// C D".
std::string header_line(const std::string& kouji_mei, const std::string& display_kousyu) {
  std::string header = replace_chars(kouji_mei, ";,", ' ');
  if (!display_kousyu.empty()) header += " > " + replace_chars(display_kousyu, ";,", ' ');
  return header;
}


}  // namespace

void draw_title_page(DrawContext& ctx, const LabelSet& labels, const EntrySnapshot& entries,
                     const std::string& display_kousyu) {
  ctx.margin_x = title_page_margin_x;
  ctx.margin_y = title_page_margin_y;

  line(ctx, 0, 0, 0, 264);
  line(ctx, 168, 0, 168, 264);
  line(ctx, 0, 0, 168, 0);
  line(ctx, 0, 264, 168, 264);
  // Five rules cut the height of 264 into six rows of 44: the ledger's title on top, then the five
  // entries below.
  for (double y : {44, 88, 132, 176, 220}) line(ctx, 0, y, 168, y);
  punchmark(ctx);

  text(ctx, 84, 22, labels.title_name, Align::centre, VAlign::middle, 36);

  struct Row {
    double text_y;
    const std::string& caption;
    std::string value;
  };
  const Row rows[] = {
      {67, labels.title_kouji_number, title_value(entries.kouji_number)},
      {111, labels.title_kouji_mei, title_name_row(entries.kouji_mei, display_kousyu)},
      {155, labels.title_kouji_kasyo, title_value(entries.kouji_kasyo)},
      {199, labels.title_kouki, title_value(entries.kouki)},
      {243, labels.title_sekousya, title_value(entries.sekousya)},
  };
  for (const Row& row : rows) {
    text(ctx, 15, row.text_y, row.caption, Align::centre, VAlign::middle, 16);
    text(ctx, 99, row.text_y, row.value, Align::centre, VAlign::middle, 16);
  }
}

SlotLines slot_lines(int slot_index) {
  // Frames are 80 high with a gap of 6 between them: slot 1 has 90, 130 and 170, and slot 2 starts
  // at 176.
  return {86.0 * slot_index + 4, 86.0 * slot_index + 44, 86.0 * slot_index + 84};
}

PhotoBox album_photo_box(int slot_index, ScaledSize scaled) {
  // The same centre and margins as draw_album_slot uses for the image; change them together.
  return photo_box(scaled, album_photo_centre_x, slot_lines(slot_index).middle, album_page_margin_x,
                   album_page_margin_y);
}

void draw_album_slot(DrawContext& ctx, const LabelSet& labels, const EntrySnapshot& entries,
                     const AlbumSlot& slot, bool shoot_date_checked, const PreparedPhoto& photo) {
  // The fifth photo of a group has count 4, so it takes slot 1, the middle one, and is numbered 5.
  const int slot_index = slot.file_count_in_folder % 3;
  ctx.margin_x = album_page_margin_x;
  ctx.margin_y = album_page_margin_y;
  const auto [upline, mdline, dnline] = slot_lines(slot_index);

  // The columns are the number (0 to 10), the photo (10 to 104) and, after a gap, the memo from
  // 108. The photo's centre, 57, is the middle of its column.
  for (double x : {0.0, 10.0, 104.0, 108.0, album_frame_right}) line(ctx, x, upline, x, dnline);
  line(ctx, 0, upline, 104, upline);
  line(ctx, 108, upline, album_frame_right, upline);
  line(ctx, 0, dnline, 104, dnline);
  line(ctx, 108, dnline, album_frame_right, dnline);
  punchmark(ctx);

  text(ctx, 5, mdline, std::to_string(slot.file_count_in_folder + 1), Align::centre, VAlign::middle, 11);
  text2(ctx, 0, 2, header_line(entries.kouji_mei, slot.display_kousyu), 183, 11);
  if (slot_index == 0)
    text(ctx, 183, 258, std::to_string(slot.kousyu_page_count + 1) + " page", Align::right, VAlign::top, 11);

  const std::string memo = memo_text(labels, entries.kouji_mei, slot.display_kousyu, slot.sekounaiyou, slot.words);
  // Columns and indent must match those in memo_lines, or the lines counted there would differ
  // from the lines drawn here.
  text(ctx, 110, upline + 2, format_text_by_width(memo, memo_columns, memo_rows, true), Align::left, VAlign::top, 10);

  const bool show_date = shoot_date_checked && !photo.shoot_date.empty();
  text(ctx, 180, dnline, show_date ? "撮影日時：" + photo.shoot_date : std::string(), Align::right,
       VAlign::bottom, 8);

  image(ctx, album_photo_centre_x, mdline, photo);
}
