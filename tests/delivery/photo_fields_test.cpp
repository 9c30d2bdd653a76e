/*
 * Checks how a photo's folders, file name and project data become the fields of the delivery.
 * map_photo_fields takes the first folder that names a photo class out of the list, then reads
 * work type, kind and detail from those that remain and the title from the deepest ones. The later
 * tests cover the fallbacks to project data, the file names that are refused, the class names that
 * are recognised, and that a text passing check_texts can also be encoded by encode_cp932.
 */
#include "delivery/photo_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "delivery/delivery_checks.h"
#include "delivery/delivery_text.h"

namespace {

using Text = std::optional<std::string>;

// One photo's path and the fields expected from it; an absent optional means that the field is not
// set, which is not the same as an empty text.
struct MappingCase {
  std::vector<std::string> folders;
  std::string file_name;
  Text photo_class, work_type, kind, detail;
  std::string title;
};

// The path of the case, to tell in a failure message which row is meant.
std::string described(const MappingCase& c) {
  std::ostringstream s;
  for (const std::string& f : c.folders) s << f << "/";
  s << c.file_name;
  return s.str();
}

const Text none;

}  // namespace

TEST(PhotoFields, FoldersGiveClassWorkTypeKindDetailAndTitle) {
  const MappingCase cases[] = {
      // Directly in the project folder: only the class and a title from it.
      {{}, "a.jpg", "施工状況写真", none, none, none, "施工状況写真"},
      {{"01_基礎"}, "a.jpg", "施工状況写真", "基礎", none, none, "基礎"},
      {{"01_基礎", "02_掘削"}, "a.jpg", "施工状況写真", "基礎", "掘削", none, "掘削"},
      {{"01_基礎", "掘削", "床掘り"}, "a.jpg", "施工状況写真", "基礎", "掘削", "床掘り", "床掘り"},
      {{"01_基礎", "掘削", "床掘り", "北側", "A_全景"}, "a.jpg", "施工状況写真", "基礎", "掘削", "床掘り",
       "北側　全景"},
      // A class name leaves the list wherever it stands; only the first one counts.
      {{"着手前"}, "a.jpg", "着手前及び完成写真", none, none, none, "着手前及び完成写真"},
      {{"01_基礎", "03_品質管理", "配筋"}, "a.jpg", "品質管理写真", "基礎", "配筋", none, "配筋"},
      {{"完成", "01_基礎", "完成"}, "a.jpg", "着手前及び完成写真", "基礎", "完成", none, "完成"},
      {{"01_安全管理写真", "朝礼"}, "a.jpg", "安全管理写真", "朝礼", none, none, "朝礼"},
      {{"使用材料", "生コン"}, "a.jpg", "使用材料写真", "生コン", none, none, "生コン"},
      {{"x_出来形管理", "y"}, "a.jpg", "出来形管理写真", "y", none, none, "y"},
      {{"災害", "z"}, "a.jpg", "災害写真", "z", none, none, "z"},
      {{"事故写真"}, "a.jpg", "事故写真", none, none, none, "事故写真"},
      {{"その他", "q"}, "a.jpg", "その他", "q", none, none, "q"},
      {{"01_施工状況写真"}, "a.jpg", "施工状況写真", none, none, none, "施工状況写真"},
      // Display names: codes in control parts never show; empty names and blanks drop out.
      {{"[lt]02_躯体", "01_", "{{}_ 配筋 ", "1F"}, "b.jpg", "施工状況写真", "躯体", "配筋", "1F", "1F"},
      {{"_", "01_基礎"}, "a.jpg", "施工状況写真", "基礎", none, none, "基礎"},
      // A name that only contains a class name is no class.
      {{"品質管理の記録"}, "a.jpg", "施工状況写真", "品質管理の記録", none, none, "品質管理の記録"},
  };
  for (const MappingCase& c : cases) {
    // Empty project data, so a class expected without a class folder is the built-in default.
    const DeliveryPhoto p = map_photo_fields(c.folders, c.file_name, {});
    EXPECT_EQ(p.photo_class, c.photo_class) << described(c);
    EXPECT_EQ(p.work_type, c.work_type) << described(c);
    EXPECT_EQ(p.kind, c.kind) << described(c);
    EXPECT_EQ(p.detail, c.detail) << described(c);
    EXPECT_EQ(p.title, c.title) << described(c);
  }
}

TEST(PhotoFields, ProjectGivesPlaceAndDefaultClass) {
  const DeliveryProjectData project{"本町1丁目", "品質管理写真"};
  const DeliveryPhoto p = map_photo_fields({"01_基礎"}, "IMG_1.JPG", project);
  EXPECT_EQ(p.photo_class, "品質管理写真");
  EXPECT_EQ(p.place, "本町1丁目");
  // An empty place is left unset and not delivered as an empty text.
  EXPECT_EQ(map_photo_fields({}, "a.jpg", {}).place, std::nullopt);
  EXPECT_EQ(map_photo_fields({}, "a.jpg", {}).title, "施工状況写真");
  // Without folders the title falls back to the class, here the project's and not the built-in
  // one.
  EXPECT_EQ(map_photo_fields({}, "a.jpg", {"", "品質管理写真"}).title, "品質管理写真");
}

// A name that fails is dropped as a whole and not repaired, because a changed name would no longer
// match the file it refers to.
TEST(PhotoFields, FileNameIsTheJapaneseNameOnlyWhenItPassesTheCharacterRules) {
  EXPECT_EQ(map_photo_fields({}, "20240501093000[]{}_配筋.jpg", {}).japanese_name,
            "20240501093000[]{}_配筋.jpg");
  EXPECT_EQ(map_photo_fields({}, "配筋①.jpg", {}).japanese_name, std::nullopt);
  EXPECT_EQ(map_photo_fields({}, "ｶﾒﾗ.jpg", {}).japanese_name, std::nullopt);
  EXPECT_EQ(map_photo_fields({}, "写真ＡＢ.jpg", {}).japanese_name, std::nullopt);  // not ours to change
  // The extension counts: 251 + 4 = 255 half-width characters are one too many, 250 + 4 = 254 just
  // fit.
  EXPECT_EQ(map_photo_fields({}, std::string(251, 'a') + ".jpg", {}).japanese_name, std::nullopt);
  EXPECT_EQ(map_photo_fields({}, std::string(250, 'a') + ".jpg", {}).japanese_name,
            std::string(250, 'a') + ".jpg");
}

TEST(PhotoFields, ClassValuesAndShortForms) {
  EXPECT_EQ(photo_class_values().size(), 9u);
  // Each full value has to be recognised as itself, or a folder bearing the official name would be
  // taken for a work type.
  for (const std::string& value : photo_class_values()) EXPECT_EQ(photo_class_of(value), value);
  EXPECT_EQ(photo_class_of("着手前"), "着手前及び完成写真");
  EXPECT_EQ(photo_class_of("完成"), "着手前及び完成写真");
  EXPECT_EQ(photo_class_of("出来形管理"), "出来形管理写真");
  // The match is exact: a trailing blank is enough to miss it.
  EXPECT_EQ(photo_class_of("施工状況 "), std::nullopt);
  // その他 is a value without 写真 at its end, so the longer form is not one of its spellings.
  EXPECT_EQ(photo_class_of("その他写真"), std::nullopt);
}

// Names as macOS writes them (カ + U+3099) are composed before the checks and the XML, and
// the EM DASH is written as code page 932 writes the JIS dash.
TEST(PhotoFields, DecomposedNamesAndTheEmDashPassTheCharacterChecks) {
  // The escapes spell the decomposed characters out, since in an editor they look just like the
  // composed ones that are expected.
  struct Case {
    std::vector<std::string> folders;
    std::string file_name;
    std::string place;
    Text photo_class, work_type;
    std::string title;
    Text japanese_name;
    std::string findings;  // of the character checks
  } cases[] = {
      {{"01_\u30AB\u3099\u30FC\u30C8\u3099\u30EC\u30FC\u30EB"}, "a.jpg", "", "施工状況写真", "ガードレール",
       "ガードレール", "a.jpg", ""},
      {{"01_基礎", "着手前\u53CA\u3072\u3099完成写真"}, "a.jpg", "", "着手前及び完成写真", "基礎", "基礎",
       "a.jpg", ""},
      {{"01_基礎"}, "\u30CF\u309A\u30A4\u30D5\u309A.jpg", "", "施工状況写真", "基礎", "基礎", "パイプ.jpg", ""},
      {{"01_基礎—北側"}, "a—b.jpg", "1丁目—2丁目", "施工状況写真", "基礎—北側", "基礎—北側", "a—b.jpg", ""},
      // A mark with nothing to compose with stays, and is refused by name.
      {{"01_基礎"}, "a.jpg", "本町\u3099", "施工状況写真", "基礎", "基礎", "a.jpg",
       "エラー: [撮影箇所] 使えない文字「\u3099」(U+3099)があります: 本町\u3099\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " " + c.file_name);
    // The place goes through the same composing as the names, so it comes from the case while the
    // class stays the default.
    const DeliveryPhoto p = map_photo_fields(c.folders, c.file_name, {c.place, default_photo_class});
    EXPECT_EQ(p.photo_class, c.photo_class);
    EXPECT_EQ(p.work_type, c.work_type);
    EXPECT_EQ(p.title, c.title);
    EXPECT_EQ(p.japanese_name, c.japanese_name);
    Findings out;
    check_texts(p, out);
    EXPECT_EQ(findings_text(out), c.findings);
    // The row with a lone combining mark ends here: its text was refused, and encode_cp932 would
    // throw on it.
    if (!out.empty()) continue;
    // Ties the two together: whatever the character checks let through must not make the writing
    // of the files fail later.
    for (const DeliveryTextField& field : text_fields(p)) EXPECT_NO_THROW(encode_cp932(*field.text)) << field.name;
  }
  // EM DASH on the left, HORIZONTAL BAR on the right: both are written as 0x81 0x5C.
  EXPECT_EQ(encode_cp932("基礎—北側"), encode_cp932("基礎―北側"));
}
