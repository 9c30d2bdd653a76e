#include "delivery/photo_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Text = std::optional<std::string>;

struct MappingCase {
  std::vector<std::string> folders;
  std::string file_name;
  Text photo_class, work_type, kind, detail;
  std::string title;
};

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
  EXPECT_EQ(map_photo_fields({}, "a.jpg", {}).place, std::nullopt);
  EXPECT_EQ(map_photo_fields({}, "a.jpg", {}).title, "施工状況写真");
  EXPECT_EQ(map_photo_fields({}, "a.jpg", {"", "品質管理写真"}).title, "品質管理写真");
}

TEST(PhotoFields, FileNameIsTheJapaneseNameOnlyWhenItPassesTheCharacterRules) {
  EXPECT_EQ(map_photo_fields({}, "20240501093000[]{}_配筋.jpg", {}).japanese_name,
            "20240501093000[]{}_配筋.jpg");
  EXPECT_EQ(map_photo_fields({}, "配筋①.jpg", {}).japanese_name, std::nullopt);
  EXPECT_EQ(map_photo_fields({}, "ｶﾒﾗ.jpg", {}).japanese_name, std::nullopt);
  EXPECT_EQ(map_photo_fields({}, std::string(124, 'a') + ".jpg", {}).japanese_name, std::nullopt);
  EXPECT_EQ(map_photo_fields({}, std::string(123, 'a') + ".jpg", {}).japanese_name,
            std::string(123, 'a') + ".jpg");
}

TEST(PhotoFields, ClassValuesAndShortForms) {
  EXPECT_EQ(photo_class_values().size(), 9u);
  for (const std::string& value : photo_class_values()) EXPECT_EQ(photo_class_of(value), value);
  EXPECT_EQ(photo_class_of("着手前"), "着手前及び完成写真");
  EXPECT_EQ(photo_class_of("完成"), "着手前及び完成写真");
  EXPECT_EQ(photo_class_of("出来形管理"), "出来形管理写真");
  EXPECT_EQ(photo_class_of("施工状況 "), std::nullopt);
  EXPECT_EQ(photo_class_of("その他写真"), std::nullopt);
}
