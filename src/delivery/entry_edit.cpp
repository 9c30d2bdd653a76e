/*
 * Words the refusals shown for typed entry texts and strips from an entry what the photo already
 * gives. The character and length rules come from delivery_text, so typed text meets the same
 * tests as delivered text. The two class checks compare against their own value lists instead and
 * do not call text_refusal.
 */
#include "delivery/entry_edit.h"

#include "delivery/delivery_text.h"
#include "delivery/photo_fields.h"
#include "text/utf8.h"

std::optional<std::string> text_refusal(std::string_view text) {
  if (std::optional<char32_t> c = first_refused_character(text)) {
    const char32_t ch = *c;
    // Control characters have no visible form, so a tab is shown as U+0009 alone, while others
    // appear as 「①」(U+2460). Line breaks are refused here, although encode_cp932 lets them
    // through.
    const bool control = ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0);
    return "使えない文字" + (control ? code_point_text(ch) : "「" + u32_to_utf8(ch) + "」(" + code_point_text(ch) + ")") +
           "があります。";
  }
  if (!fits_delivery_length(text))
    return "全角換算で" + full_width_length_text(half_width_units(text)) + "文字あります。" +
           std::to_string(max_delivery_text_length) + "文字以内にしてください。";
  return std::nullopt;
}

namespace {

std::string joined(const std::vector<std::string>& values) {
  std::string all;
  for (const std::string& value : values) all += (all.empty() ? "" : "、") + value;
  return all;
}

}  // namespace

std::optional<std::string> major_class_refusal(std::string_view text) {
  if (text.empty() || is_major_class(text)) return std::nullopt;
  return "写真-大分類は " + joined(major_class_values()) + " のどれかにしてください。";
}

std::optional<std::string> photo_class_refusal(std::string_view text) {
  if (text.empty() || photo_class_of(text)) return std::nullopt;
  return "写真区分は " + joined(photo_class_values()) + " のどれかにしてください。";
}

PhotoEntry entry_beyond(PhotoEntry entry, const DeliveryPhoto& given) {
  if (entry.representative == given.representative) entry.representative.reset();
  if (entry.submission_frequency == given.submission_frequency) entry.submission_frequency.reset();
  if (entry.major_class == given.major_class) entry.major_class.clear();
  // A short form is resolved first, so it counts as equal to the full value in `given`; unknown
  // text is compared as typed and stays unless equal.
  if (photo_class_of(entry.photo_class).value_or(entry.photo_class) == given.photo_class.value_or(""))
    entry.photo_class.clear();
  // A value missing from `given` compares as empty, so any typed text is kept.
  if (entry.work_type == given.work_type.value_or("")) entry.work_type.clear();
  if (entry.title == given.title) entry.title.clear();
  if (entry.place == given.place.value_or("")) entry.place.clear();
  if (entry.contractor_note == given.contractor_note.value_or("")) entry.contractor_note.clear();
  if (entry.management_value == given.management_value.value_or("")) entry.management_value.clear();
  return entry;
}
