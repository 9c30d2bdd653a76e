#pragma once
// The rules for a "写真情報" entry typed by the user: each text as the delivery will take it,
// and only what differs from what the photo's folders and blackboard already give.
#include <optional>
#include <string>
#include <string_view>

#include "delivery/delivery_photo.h"
#include "project/photo_entries.h"

// Why the delivery would refuse the typed text, as the user reads it under the field: its first
// character that no delivery may hold, else its length; nothing when the text is fine.
std::optional<std::string> text_refusal(std::string_view text);
using TextRefusal = std::optional<std::string> (*)(std::string_view text);
// The same for a typed 写真-大分類 and 写真区分, which must also be one of their values (a short
// form of 写真区分 included); an empty text sets nothing and is fine.
std::optional<std::string> major_class_refusal(std::string_view text);
std::optional<std::string> photo_class_refusal(std::string_view text);

// The entry with each value that equals what `given` (the photo without its entry) already
// holds left out; an entry left with nothing is PhotoEntry{}.
PhotoEntry entry_beyond(PhotoEntry entry, const DeliveryPhoto& given);
