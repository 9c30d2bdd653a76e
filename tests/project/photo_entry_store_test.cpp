/*
 * Stores one photo's entry in a parsed project object and checks that the rest of the object
 * survives. Each test starts from JSON text, calls store_photo_entry and compares the result,
 * including key order where the dumps are compared. The return value tells whether the object
 * changed, and a throw must leave it as it was.
 */
#include "project/photo_entry_store.h"

#include <gtest/gtest.h>

#include <stdexcept>

using nlohmann::ordered_json;

TEST(PhotoEntryStore, OnlyTheEntrysOwnKeysChange) {
  ordered_json project = ordered_json::parse(R"({"工事番号": "1", "写真情報": {
      "01_基礎/a.jpg": {"メモ": "手書き", "写真タイトル": "旧"},
      "01_基礎/b.jpg": {"代表写真": true}}, "後": 2})");
  PhotoEntry entry;
  entry.representative = true;
  entry.title = "北側";
  EXPECT_TRUE(store_photo_entry(project, "01_基礎/a.jpg", entry));
  EXPECT_EQ(project.dump(), ordered_json::parse(R"({"工事番号": "1", "写真情報": {
      "01_基礎/a.jpg": {"メモ": "手書き", "写真タイトル": "北側", "代表写真": true},
      "01_基礎/b.jpg": {"代表写真": true}}, "後": 2})").dump());
  // Storing the same entry again changes nothing, so the result is false.
  EXPECT_FALSE(store_photo_entry(project, "01_基礎/a.jpg", entry));

  // An empty entry leaves a member with keys of its own; one with none goes, and 写真情報 with it.
  EXPECT_TRUE(store_photo_entry(project, "01_基礎/a.jpg", {}));
  EXPECT_EQ(project["写真情報"]["01_基礎/a.jpg"].dump(), R"({"メモ":"手書き"})");
  ordered_json single = ordered_json::parse(R"({"写真情報": {"a.jpg": {"代表写真": true}}, "x": 1})");
  EXPECT_TRUE(store_photo_entry(single, "a.jpg", {}));
  EXPECT_EQ(single.dump(), R"({"x":1})");
  ordered_json none = ordered_json::parse(R"({"x": 1})");
  EXPECT_FALSE(store_photo_entry(none, "a.jpg", {}));
}

TEST(PhotoEntryStore, AMemberSpelledDecomposedIsTheSamePhoto) {
  // The key is written as KA plus a combining voiced mark, while the lookup below uses the single
  // character GA. The existing member is updated under its old spelling instead of gaining a twin.
  ordered_json project = ordered_json::parse("{\"写真情報\": {\"\u30AB\u3099.jpg\": {\"除外\": true}}}");
  PhotoEntry entry;
  entry.excluded = true;
  entry.title = "t";
  EXPECT_TRUE(store_photo_entry(project, "\u30AC.jpg", entry));
  EXPECT_EQ(project["写真情報"].size(), 1u);
  EXPECT_EQ(project["写真情報"]["\u30AB\u3099.jpg"]["写真タイトル"], "t");
}

TEST(PhotoEntryStore, EntriesOfAnotherFormAreNotOverwritten) {
  PhotoEntry titled;
  titled.title = "t";
  // First the container, then the member itself is not an object; neither may be replaced by an
  // entry.
  for (const char* text : {R"({"写真情報": []})", R"({"写真情報": {"a.jpg": "x"}})"}) {
    ordered_json project = ordered_json::parse(text);
    const ordered_json before = project;
    EXPECT_THROW(store_photo_entry(project, "a.jpg", titled), std::runtime_error) << text;
    EXPECT_EQ(project, before);
  }
}
