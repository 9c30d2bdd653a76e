/*
 * Picks the words a photo contributes and packs them into a memo of limited height. photo_words
 * settles entry against blackboard field by field; memo_text then appends the result to the
 * project's own entries, measuring each trial text before keeping it. ledger_note_refusal stands
 * apart and only vets a note.
 */
#include "ledger/memo_text.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ledger/line_break.h"
#include "text/utf8.h"

namespace {

// The lines the text takes in the memo box, however many.
std::size_t memo_lines(const std::string& memo, int columns) {
  // The row limit is set far above a box's height, so that an overflow shows in the count instead
  // of being cut off.
  const std::string lines = format_text_by_width(memo, columns, 1 << 20, true);
  // Commas join the lines, so two commas mean three lines; empty text would otherwise count as
  // one.
  return lines.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(lines.begin(), lines.end(), ','));
}

}  // namespace

std::optional<std::string> ledger_note_refusal(std::string_view text) {
  if (first_invalid_utf8(text) != std::string_view::npos) return "UTF-8 ではない文字があります。";
  for (const char32_t c : utf8_to_u32(text)) {
    // C0 controls, DEL and C1 controls; a tab is reported as "U+0009".
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      return std::string("台帳に印刷できない文字") + code + "があります。";
    }
  }
  return std::nullopt;
}

PhotoWords photo_words(const PhotoEntry* entry, const PreparedPhoto& photo) {
  PhotoWords words{photo.board_place, photo.board_management_value, photo.board_note, ""};
  // Each field falls back alone: an entry with only a place still takes the other two from the
  // blackboard.
  if (entry != nullptr && !entry->place.empty()) words.place = entry->place;
  if (entry != nullptr && !entry->management_value.empty()) words.management_value = entry->management_value;
  if (entry != nullptr && !entry->contractor_note.empty()) words.note = entry->contractor_note;
  if (entry != nullptr) words.ledger_note = entry->ledger_note;
  return words;
}

std::string memo_text(const LabelSet& labels, const std::string& kouji_mei, const std::string& display_kousyu,
                      const std::string& sekounaiyou, const PhotoWords& words, const MemoBox& box) {
  std::string memo;
  if (!kouji_mei.empty()) memo += "[" + labels.title_kouji_mei + "];" + kouji_mei + ",";
  if (!display_kousyu.empty()) memo += "[" + labels.title_kousyu_mei + "];" + display_kousyu + ",";
  if (!sekounaiyou.empty()) memo += "[" + labels.title_sekounaiyou + "];" + sekounaiyou;

  // The order is the priority: when room runs out, the later words are lost first.
  const std::pair<const char*, const std::string*> photo_words[] = {
      {"[撮影箇所]", &words.place}, {"[施工管理値]", &words.management_value}, {"[説明]", &words.note},
      {"[記事]", &words.ledger_note}};
  for (const auto& [caption, value] : photo_words) {
    if (value->empty()) continue;
    std::string longer = memo;
    // The work content ends without a comma, the entries before it with one.
    if (!longer.empty() && !longer.ends_with(",")) longer += ",";
    longer += std::string(caption) + ";" + *value;
    // The first entry that would overflow ends the photo's words; the memo's own stay whole.
    if (memo_lines(longer, box.columns) > static_cast<std::size_t>(box.rows)) break;
    memo = std::move(longer);
  }
  return memo;
}
