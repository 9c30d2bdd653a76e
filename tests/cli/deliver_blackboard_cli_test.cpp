// "deliver" on a sample project where some photos were taken with an electronic blackboard.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/delivery_fixtures.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"
#include "support/xmp_fixtures.h"

namespace fs = std::filesystem;

namespace {

// Returns the first leaf of that name. The marker "(none)" keeps a missing leaf apart from one
// that is present but empty.
std::string leaf(const std::vector<std::pair<std::string, std::string>>& photo, const std::string& name) {
  for (const auto& [n, text] : photo)
    if (n == name) return text;
  return "(none)";
}

}  // namespace

TEST(DeliverCli, BlackboardsFillTheFieldsAndTheMisfiledPhotoIsReported) {
  TempDir root;
  const fs::path project = root.path() / u8("市道1号線舗装工事");
  const fs::path dir = root.path() / u8("市道1号線舗装工事_電子納品");
  add_xmp_packet(make_delivery_photo(project / u8("01_舗装工/施工状況/a.jpg"), shaded(1)), app_blackboard_packet);
  make_delivery_photo(project / u8("01_舗装工/施工状況/b.jpg"), shaded(2));
  add_xmp_packet(make_delivery_photo(project / u8("02_区画線工/施工状況/c.jpg"), shaded(3)),
                 blackboard_packet({{"ConstructionType", "舗装工"}, {"Title", "溶融式"}}));
  root.write("市道1号線舗装工事/工事写真台帳情報.txt", R"({"工事箇所": "本町1丁目地内", "工期": "2024/4/1～2024/9/30"})");

  const CliResult r = run_cli({"deliver", project.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "警告: 02_区画線工/施工状況/c.jpg [工種] 黒板の工種と工種フォルダが異なります（黒板「舗装工」、フォルダ「区画線工」）。\n"
            "エラー 0 件、警告 1 件、写真 3 枚、黒板情報あり 2 枚、0.1 GB\n電子納品データを作成しました: " +
                (dir / "PHOTO").string() + "\n");
  EXPECT_EQ(dtd_validation_errors(dir / "PHOTO/PHOTO.XML"), "");

  const XmlLeaves leaves = read_xml_leaves(dir / "PHOTO/PHOTO.XML");
  ASSERT_EQ(leaves.photos.size(), 3u);
  // Each expected value joins a.jpg, b.jpg and c.jpg with "|". The blackboard wins over the
  // folder, so c.jpg gets 工種 舗装工. What a photo's blackboard does not give comes from elsewhere:
  // b.jpg takes its title from the work type folder, and b.jpg and c.jpg take 撮影箇所 from the
  // project file.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"写真区分", "品質管理写真|施工状況写真|施工状況写真"}, {"工種", "舗装工|舗装工|舗装工"},
      {"種別", "表層工|(none)|(none)"},                        {"写真タイトル", "測定状況|舗装工|溶融式"},
      {"撮影箇所", "No.12+5.0|本町1丁目地内|本町1丁目地内"},   {"代表写真", "1|0|0"},
      {"施工管理値", "締固め度 設計値96.0% 実測値98.2%|(none)|(none)"},
  };
  for (const auto& [name, expected] : names)
    EXPECT_EQ(leaf(leaves.photos[0], name) + "|" + leaf(leaves.photos[1], name) + "|" + leaf(leaves.photos[2], name),
              expected)
        << name;
}
