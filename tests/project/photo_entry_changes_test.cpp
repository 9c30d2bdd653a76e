#include "project/photo_entry_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::ordered_json;

namespace {

PhotoEntry representative() {
  PhotoEntry e;
  e.representative = true;
  return e;
}

// An edit of three photos: one entry made, one changed, one left empty (so removed).
std::vector<std::pair<std::string, PhotoEntry>> three_edits() {
  PhotoEntry cleared;
  return {{"基礎/new.jpg", representative()}, {"基礎/a.jpg", representative()}, {"基礎/b.jpg", cleared}};
}

}  // namespace

// Taken back, the edit leaves the object as it was to the member's place (so to the file's
// bytes); done again, as the edit left it. Where 写真情報 was made by the edit, it goes again.
TEST(PhotoEntryChanges, AnEditTakenBackAndDoneAgainGivesEachObjectBack) {
  const char* const objects[] = {
      R"({"工事番号": "R6", "写真情報": {"基礎/b.jpg": {"除外": true}, "x.jpg": {"工種": "舗装"},
          "基礎/a.jpg": {"写真タイトル": "北", "手書き": 1}}, "後": 2})",
      R"({"工事番号": "R6", "写真情報": {"基礎/b.jpg": {"除外": true}}, "後": 2})",  // left empty: removed
      R"({"工事番号": "R6", "後": 2})",                                            // made by the edit
  };
  for (const char* text : objects) {
    const ordered_json original = ordered_json::parse(text);
    ordered_json object = original;
    const EntriesChange change = store_photo_entries(object, three_edits());
    ASSERT_TRUE(change.changed()) << text;
    const ordered_json edited = object;
    replace_members(object, change.after, change.before);
    EXPECT_EQ(object.dump(4), original.dump(4)) << text;
    replace_members(object, change.before, change.after);
    EXPECT_EQ(object.dump(4), edited.dump(4)) << text;
  }
}

// A member changed, moved or removed by another writer since the edit: the edit is not taken
// back over it, and nothing changes.
TEST(PhotoEntryChanges, MembersChangedMeanwhileAreNotTakenBack) {
  const ordered_json original = ordered_json::parse(R"({"写真情報": {"基礎/a.jpg": {"写真タイトル": "北"}}})");
  ordered_json edited = original;
  const EntriesChange change = store_photo_entries(edited, three_edits());
  const auto renamed = [](ordered_json o) {
    o["写真情報"]["基礎/20240501_a.jpg"] = o["写真情報"]["基礎/a.jpg"];
    o["写真情報"].erase("基礎/a.jpg");
    return o;
  };
  const auto retitled = [](ordered_json o) {
    o["写真情報"]["基礎/new.jpg"]["写真タイトル"] = "南";
    return o;
  };
  for (const ordered_json& meanwhile : {renamed(edited), retitled(edited)}) {
    ordered_json object = meanwhile;
    EXPECT_THROW(replace_members(object, change.after, change.before), EntriesChangedMeanwhile);
    EXPECT_EQ(object, meanwhile);
  }
  // Another photo's entry changed meanwhile does not stand in the way.
  ordered_json object = edited;
  object["写真情報"]["他/z.jpg"] = {{"除外", true}};
  replace_members(object, change.after, change.before);
  EXPECT_EQ(object["写真情報"]["基礎/a.jpg"].dump(), R"({"写真タイトル":"北"})");
  EXPECT_TRUE(object["写真情報"].contains("他/z.jpg"));
}
