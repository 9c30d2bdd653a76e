#pragma once
// The memo box's text: its own entries (construction name, work type, work content), then the
// photo's own words, each only when not empty and only while the whole memo stays within the
// box's lines, so the memo's own entries are never lost to them.
#include <optional>
#include <string>
#include <string_view>

#include "ledger/ledger_layout.h"
#include "photo/prepared_photo.h"
#include "project/labels.h"
#include "project/photo_entries.h"

// A photo's own words for its memo: from its "写真情報" entry, else its blackboard.
struct PhotoWords {
  std::string place;             // 撮影箇所 (the entry's or the blackboard's, not the project's)
  std::string management_value;  // 施工管理値
  std::string note;              // 請負者説明文
  std::string ledger_note;       // 台帳記事: the entry's alone, for the ledger
};

// The photo's own words: its entry's 撮影箇所, 施工管理値 and 請負者説明文, else its blackboard's;
// its entry's 台帳記事.
// `entry` may be null.
PhotoWords photo_words(const PhotoEntry* entry, const PreparedPhoto& photo);

// Why the memo box cannot draw `text` as a 台帳記事: a control character (a line break, a tab)
// has no glyph and would be dropped from the line. None when it can ("," and ";" break lines as
// anywhere in the memo).
std::optional<std::string> ledger_note_refusal(std::string_view text);

// Each entry is a caption line followed by its value on indented lines; the photo's words fill
// what is left of the box's lines.
std::string memo_text(const LabelSet& labels, const std::string& kouji_mei, const std::string& display_kousyu,
                      const std::string& sekounaiyou, const PhotoWords& words, const MemoBox& box);
