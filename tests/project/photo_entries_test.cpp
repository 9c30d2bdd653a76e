// The ledger's own members of a "写真情報" entry: read, refused when of another form, and
// written back by the one writer.
#include "project/photo_entries.h"

#include <gtest/gtest.h>

#include "project/photo_entry_store.h"

using nlohmann::ordered_json;

// An entry made of one member is read for each case, then one entry is carried through a write, a
// read and a second write.
TEST(PhotoEntries, TheLedgersNoteAndTurnAreReadAndWrittenBack) {
  struct Case {
    const char* member;
    const char* note;
    int turn;
    const char* problem;  // "" for none
  } cases[] = {
      {R"({"台帳記事": "北側から撮影", "台帳の回転": 270})", "北側から撮影", 270, ""},
      {R"({"台帳の回転": 0})", "", 0, ""},
      {R"({"台帳の回転": 45})", "", 0, "「写真情報」の「a.jpg」の「台帳の回転」の値が 0、90、180、270 のどれでもありません。"},
      {R"({"台帳の回転": "90"})", "", 0, "「写真情報」の「a.jpg」の「台帳の回転」の値が 0、90、180、270 のどれでもありません。"},
      {R"({"台帳記事": 1})", "", 0, "「写真情報」の「a.jpg」の「台帳記事」の値がテキストではありません。"},
  };
  for (const Case& c : cases) {
    // The case's text is spliced in as the whole entry of a.jpg, so each row tests one member
    // alone or the pair.
    const PhotoEntries entries =
        photo_entries_in(ordered_json::parse(std::string(R"({"写真情報": {"a.jpg": )") + c.member + "}}"));
    const PhotoEntry* entry = entries.find("a.jpg");
    // A refused member does not cost the photo its entry: the entry is still found, with that
    // member at its default, and the refusal stands in problems.
    ASSERT_NE(entry, nullptr) << c.member;
    EXPECT_EQ(entry->ledger_note, c.note) << c.member;
    EXPECT_EQ(entry->ledger_turn, c.turn) << c.member;
    EXPECT_EQ(entries.problems.empty() ? "" : entries.problems.front().text, c.problem) << c.member;
  }

  ordered_json project = ordered_json::parse(R"({"写真情報": {"a.jpg": {"写真タイトル": "t"}}})");
  PhotoEntry entry = *photo_entries_in(project).find("a.jpg");
  entry.ledger_note = "是正後";
  entry.ledger_turn = 90;
  EXPECT_TRUE(store_photo_entry(project, "a.jpg", entry));
  // ordered_json keeps insertion order, so comparing dumps also pins the place of the new members,
  // after the title.
  EXPECT_EQ(project.dump(), ordered_json::parse(R"({"写真情報": {"a.jpg":
      {"写真タイトル": "t", "台帳記事": "是正後", "台帳の回転": 90}}})").dump());
  EXPECT_EQ(*photo_entries_in(project).find("a.jpg"), entry);
  // At their defaults both members leave the file altogether; they are not written as "" and 0.
  entry.ledger_note.clear();
  entry.ledger_turn = 0;
  EXPECT_TRUE(store_photo_entry(project, "a.jpg", entry));
  EXPECT_EQ(project.dump(), R"({"写真情報":{"a.jpg":{"写真タイトル":"t"}}})");
}
