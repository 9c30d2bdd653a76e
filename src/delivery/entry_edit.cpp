/*
 * Checks typed texts and trims an entry down to what it adds to the photo's other sources.
 */
#include "delivery/entry_edit.h"

#include "delivery/delivery_text.h"
#include "text/utf8.h"

std::optional<std::string> text_refusal(std::string_view text) {
  if (std::optional<char32_t> c = first_refused_character(text)) {
    const char32_t ch = *c;
    // Controls are named by code alone, as "U+0007", since the character itself would show nothing
    // in the message.
    const bool control = ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0);
    return "使えない文字" + (control ? code_point_text(ch) : "「" + u32_to_utf8(ch) + "」(" + code_point_text(ch) + ")") +
           "があります。";
  }
  if (!fits_delivery_length(text))
    return "全角換算で" + full_width_length_text(half_width_units(text)) + "文字あります。" +
           std::to_string(max_delivery_text_length) + "文字以内にしてください。";
  return std::nullopt;
}

PhotoEntry entry_beyond(PhotoEntry entry, const DeliveryPhoto& given) {
  if (entry.representative == given.representative) entry.representative.reset();
  if (entry.submission_frequency == given.submission_frequency) entry.submission_frequency.reset();
  if (entry.title == given.title) entry.title.clear();
  // A missing note counts as an empty one. Clearing means "not given", because with_entry skips
  // empty texts and so leaves the photo's own value in place.
  if (entry.contractor_note == given.contractor_note.value_or("")) entry.contractor_note.clear();
  if (entry.management_value == given.management_value.value_or("")) entry.management_value.clear();
  return entry;
}
