/*
 * Checks which step of the mapping gave each delivered field its value, and how texts typed for a
 * photo are refused or dropped as already given. The table test turns each case into one
 * FieldInputs, runs sourced_fields on it and compares value and source for the fields the case
 * names. It then runs delivered_fields on the same inputs, so that the values shown with their
 * sources cannot drift from the ones delivered. The two EntryEdit tests call text_refusal and
 * entry_beyond directly and need none of the table.
 */
#include "delivery/field_sources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "delivery/entry_edit.h"

namespace {

using Row = std::pair<std::string, FieldSource>;  // value, source
using Rows = std::map<std::string, Row>;          // by field name; only the fields a case names

// The table fills the members by position, so their order here is part of every row. An empty
// `blackboard` or `entry` reaches the mapping as a null pointer.
struct SourceCase {
  const char* what;
  std::vector<std::string> folders;
  DeliveryProjectData project;
  std::optional<Blackboard> blackboard;
  std::optional<PhotoEntry> entry;
  Rows expected;
};

// Leaves the work type unset, so that a case can show 工種 staying with the folders while title, 種別
// and 代表写真 move to the blackboard.
Blackboard board_with_title_and_kind() {
  Blackboard b;
  b.title = "配筋状況";
  b.middle_classification = "鉄筋工";
  b.is_representative = true;
  return b;
}

// Sets 提出頻度写真 but not 代表写真: laid over the blackboard above, the first is the entry's and the
// second stays the blackboard's.
PhotoEntry entry_with_title_and_note() {
  PhotoEntry e;
  e.title = "北側の配筋";
  e.contractor_note = "かぶり確認";
  e.submission_frequency = true;
  return e;
}

const FieldSource folder = FieldSource::folder, board = FieldSource::blackboard, entry = FieldSource::entry,
                  project = FieldSource::project, defaulted = FieldSource::defaulted;

}  // namespace

TEST(FieldSources, EachFieldNamesTheStepThatSetIt) {
  // Sets the 大分類 alone. The emptied 写真区分 is then credited to the blackboard too, while the title
  // still comes from the folder.
  Blackboard survey;
  survey.large_classification = "測量";
  const SourceCase cases[] = {
      {"directly in the project folder: the project gives class, title and place; the rest are defaults",
       {}, {"本町", "施工状況写真", "工事", true}, {}, {},
       {{"写真-大分類", {"工事", defaulted}}, {"写真区分", {"施工状況写真", project}},
        {"写真タイトル", {"施工状況写真", project}}, {"撮影箇所", {"本町", project}},
        {"工種", {"", defaulted}}, {"代表写真", {"0", defaulted}}, {"写真ファイル日本語名", {"a.jpg", folder}}}},
      {"a project file that names its 写真-大分類, though it is the default's",
       {"01_基礎"}, {"", "施工状況写真", "工事", false, true}, {}, {}, {{"写真-大分類", {"工事", project}}}},
      {"a project that names no 写真区分: its default, and the title taken from it",
       {}, {}, {}, {},
       {{"写真区分", {"施工状況写真", defaulted}}, {"写真タイトル", {"施工状況写真", defaulted}}}},
      {"folders give work type, kind, title; a class folder gives the class",
       {"01_基礎", "品質管理", "02_配筋"}, {}, {}, {},
       {{"写真区分", {"品質管理写真", folder}}, {"工種", {"基礎", folder}}, {"種別", {"配筋", folder}},
        {"写真タイトル", {"配筋", folder}}, {"撮影箇所", {"", defaulted}}}},
      {"the blackboard over the folders; what it leaves stays the folders'",
       {"01_基礎", "02_配筋"}, {}, board_with_title_and_kind(), {},
       {{"工種", {"基礎", folder}}, {"種別", {"鉄筋工", board}}, {"写真タイトル", {"配筋状況", board}},
        {"代表写真", {"1", board}}, {"提出頻度写真", {"0", defaulted}}}},
      {"the entry over the blackboard; full-width digits made half-width as delivered",
       {"01_基礎"}, {}, board_with_title_and_kind(),
       [] { PhotoEntry e = entry_with_title_and_note(); e.title = "北側１"; return e; }(),
       {{"写真タイトル", {"北側1", entry}}, {"請負者説明文", {"かぶり確認", entry}},
        {"提出頻度写真", {"1", entry}}, {"代表写真", {"1", board}}, {"種別", {"鉄筋工", board}}}},
      {"an entry repeating the folders' title is the title's source",
       {"01_基礎"}, {}, {}, [] { PhotoEntry e; e.title = "基礎"; return e; }(),
       {{"写真タイトル", {"基礎", entry}}}},
      {"a blackboard repeating the folders' work type is its source",
       {"01_基礎"}, {}, [] { Blackboard b; b.construction_type = "基礎"; return b; }(), {},
       {{"工種", {"基礎", board}}, {"写真タイトル", {"基礎", folder}}}},
      {"a blackboard's 大分類 other than 工事 drops the 写真区分 with it",
       {"01_基礎"}, {}, survey, {},
       {{"写真-大分類", {"測量", board}}, {"写真区分", {"", board}}, {"写真タイトル", {"基礎", folder}}}},
  };
  for (const SourceCase& c : cases) {
    // The pointers reach into the case's own optionals, which outlive both calls that use
    // `inputs`.
    FieldInputs inputs{c.folders, "a.jpg", c.project, c.blackboard ? &*c.blackboard : nullptr,
                       c.entry ? &*c.entry : nullptr};
    const std::vector<SourcedField> fields = sourced_fields(inputs);
    Rows found;
    for (const SourcedField& f : fields) found[f.name] = {f.value, f.source};
    for (const auto& [name, row] : c.expected) {
      // Must come before the lookups below: operator[] would insert an empty row for a missing
      // name and hide that the field was never listed.
      ASSERT_TRUE(found.contains(name)) << c.what << ": " << name;
      EXPECT_EQ(found[name].first, row.first) << c.what << ": " << name;
      // The std::string on one side makes this compare contents, and a failure prints the source
      // in words.
      EXPECT_EQ(field_source_text(found[name].second), std::string(field_source_text(row.second)))
          << c.what << ": " << name;
    }
    // The values are the delivery's own mapping.
    const DeliveryPhoto delivered = delivered_fields(inputs);
    // Work type and class are optional in the delivery but plain text in the sourced fields, so an
    // absent one has to match "".
    EXPECT_EQ(found["写真タイトル"].first, delivered.title) << c.what;
    EXPECT_EQ(found["工種"].first, delivered.work_type.value_or("")) << c.what;
    EXPECT_EQ(found["写真区分"].first, delivered.photo_class.value_or("")) << c.what;
  }
}

TEST(EntryEdit, TypedTextsAreRefusedAsTheDeliveryRefusesThem) {
  EXPECT_EQ(text_refusal("北側の配筋 A-1"), std::nullopt);
  // A visible character is quoted with its code point; the tab below is named by its code point
  // alone.
  EXPECT_EQ(text_refusal("配筋①"), "使えない文字「①」(U+2460)があります。");
  EXPECT_EQ(text_refusal("a\tb"), "使えない文字U+0009があります。");
  // A half-width character counts as half a full-width one: 254 / 2 = 127 is just allowed, 255 / 2
  // = 127.5 is refused.
  EXPECT_EQ(text_refusal(std::string(254, 'a')), std::nullopt);
  EXPECT_EQ(text_refusal(std::string(255, 'a')), "全角換算で127.5文字あります。127文字以内にしてください。");
}

TEST(EntryEdit, WhatTheFoldersAndBlackboardGiveIsLeftOut) {
  DeliveryPhoto given;
  given.title = "基礎";
  given.representative = true;
  given.contractor_note = "かぶり";
  PhotoEntry typed;
  typed.title = "基礎";
  typed.representative = true;
  // `given` leaves this mark at its default, and a typed false still counts as nothing beyond it,
  // so the result equals an empty entry.
  typed.submission_frequency = false;
  typed.contractor_note = "かぶり";
  EXPECT_EQ(entry_beyond(typed, given), PhotoEntry{});
  // Representative and note still repeat `given`, so just the three members changed from here on
  // may survive.
  typed.title = "北側";
  typed.submission_frequency = true;
  typed.excluded = true;
  PhotoEntry kept;
  kept.title = "北側";
  kept.submission_frequency = true;
  kept.excluded = true;
  EXPECT_EQ(entry_beyond(typed, given), kept);
}
