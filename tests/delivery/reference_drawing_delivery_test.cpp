// Reference drawings (参考図) in a delivery: collected from "_参考図" folders at any depth, copied
// once as PHOTO/DRA/D#######, named in the 付加情報 of every photo they belong to.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "delivery/delivery_folder.h"
#include "delivery/delivery_job.h"
#include "support/delivery_fixtures.h"
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"

namespace fs = std::filesystem;

namespace {

using Leaves = std::vector<std::pair<std::string, std::string>>;

// The 付加情報 leaves of a photo, in order.
Leaves drawing_leaves(const Leaves& photo) {
  // Keeps file name, Japanese name and title by their common prefix. The result is flat: a new
  // drawing begins at each 参考図ファイル名.
  Leaves out;
  for (const auto& leaf : photo)
    if (leaf.first.starts_with("参考図")) out.push_back(leaf);
  return out;
}

// The length is passed because the fourth byte is a NUL, at which a plain literal would end. These
// four bytes are the header of a little-endian TIFF; the rest is ordinary text.
const std::string tiff_bytes = std::string("II*\0", 4) + "a drawing exported as TIFF";

// One work type with two drawings of its own and a third one level deeper, another work type with
// none, and a text file that is no drawing. The paths of the drawings are kept so that a test can
// compare the delivered copies byte for byte. `root`, `project` and `dir` must stay in this order,
// as each is built from the one before.
struct DrawingProject {
  TempDir root;
  fs::path project = root.path() / u8("現場");
  fs::path dir = default_delivery_dir(project);
  fs::path plan, section, rebar;

  DrawingProject() {
    make_delivery_photo(project / u8("01_基礎/掘削/a.jpg"), shaded(1));
    make_delivery_photo(project / u8("01_基礎/配筋/b.jpg"), shaded(2));
    make_delivery_photo(project / u8("02_躯体/c.jpg"), shaded(3));
    plan = make_delivery_photo(project / u8("01_基礎/_参考図/01_平面図.jpg"), shaded(10));
    section = root.write("現場/01_基礎/_参考図/断面図.TIFF", tiff_bytes);
    rebar = make_delivery_photo(project / u8("01_基礎/配筋/_参考図/配筋図Ａ.jpeg"), shaded(11));
    root.write("現場/01_基礎/_参考図/メモ.txt", "not a drawing");
  }

  // Returns a new request each time, so a test can narrow it to one work type or to a check
  // without touching the fixture.
  DeliveryRequest request() const {
    DeliveryRequest r;
    r.project = project;
    r.dir = dir;
    r.kouki = "2024/4/1～2024/9/30";
    return r;
  }
};

}  // namespace

TEST(ReferenceDrawingDelivery, DrawingsAreCopiedOnceAndNamedByEveryPhotoTheyBelongTo) {
  DrawingProject p;
  DeliveryTestHost host;
  const DeliveryReport report = deliver_photos(p.request(), host);
  ASSERT_EQ(report.kind, DeliveryReport::Kind::delivered) << report.failure.text;
  EXPECT_EQ(report.drawing_count, 3u);

  // The work type's two drawings are numbered before the one deeper down. Extensions are written
  // in one form: .TIFF becomes .TIF and .jpeg becomes .JPG.
  EXPECT_EQ(names_in(p.dir / u8("PHOTO/DRA")), (std::vector<std::string>{"D0000001.JPG", "D0000002.TIF", "D0000003.JPG"}));
  // Compared inside EXPECT_TRUE, so a failure does not print two whole JPEGs.
  EXPECT_TRUE(read_file(p.dir / u8("PHOTO/DRA/D0000001.JPG")) == read_file(p.plan));
  EXPECT_EQ(read_file(p.dir / u8("PHOTO/DRA/D0000002.TIF")), tiff_bytes);
  EXPECT_TRUE(read_file(p.dir / u8("PHOTO/DRA/D0000003.JPG")) == read_file(p.rebar));

  const fs::path xml = p.dir / u8("PHOTO/PHOTO.XML");
  EXPECT_EQ(dtd_validation_errors(xml), "");
  const XmlLeaves leaves = read_xml_leaves(xml);
  // The folder of the drawings comes second in the head, where the DTD puts it.
  EXPECT_EQ(leaves.head.at(1), (std::pair<std::string, std::string>{"参考図フォルダ名", "PHOTO/DRA"}));
  ASSERT_EQ(leaves.photos.size(), 3u);
  // A title is the file name without its leading number and extension, 01_平面図.jpg → 平面図, while the
  // Japanese file name keeps both.
  const Leaves outer = {{"参考図ファイル名", "D0000001.JPG"}, {"参考図ファイル日本語名", "01_平面図.jpg"},
                        {"参考図タイトル", "平面図"},        {"参考図ファイル名", "D0000002.TIF"},
                        {"参考図ファイル日本語名", "断面図.TIFF"}, {"参考図タイトル", "断面図"}};
  EXPECT_EQ(drawing_leaves(leaves.photos[0]), outer);  // 01_基礎/掘削: the work type's drawings
  Leaves inner = outer;  // 01_基礎/配筋: its own drawing too, whose name cannot be delivered
  inner.push_back({"参考図ファイル名", "D0000003.JPG"});
  inner.push_back({"参考図タイトル", "配筋図A"});  // full-width letters written half-width, with a warning
  EXPECT_EQ(drawing_leaves(leaves.photos[1]), inner);
  EXPECT_TRUE(drawing_leaves(leaves.photos[2]).empty());  // 02_躯体 has none

  const std::string report_text = report_before_list(read_file(p.dir / u8("写真チェック結果.txt")));
  EXPECT_NE(report_text.find("警告: 01_基礎/_参考図/メモ.txt [参考図] 参考図にできるのはJPEGとTIFFのファイルだけです。納品しません。"),
            std::string::npos)
      << report_text;
  EXPECT_TRUE(report_text.ends_with("、参考図 3 枚、0.1 GB\n")) << report_text;

  // A drawing's own texts are the drawing's: checked once, naming it, not once per photo.
  std::vector<std::string> half_width;
  // Picks one kind of finding, since the fixture also gives a warning for メモ.txt.
  for (const Finding& f : report.findings)
    if (f.kind == FindingKind::full_width_alphanumerics) half_width.push_back(finding_line(f));
  EXPECT_EQ(half_width, std::vector<std::string>{"警告: 01_基礎/配筋/_参考図/配筋図Ａ.jpeg [参考図タイトル] "
                                                 "全角の英数字を半角にしました: 配筋図Ａ → 配筋図A"});
}

TEST(ReferenceDrawingDelivery, ADrawingIsCheckedAndOnlyTheDeliveredWorkTypesDrawingsGo) {
  {
    // The block ends this project before the second one is built. 02_躯体 has no drawings, so the
    // count is 0 and no DRA folder may be left behind, not even an empty one.
    DrawingProject p;
    DeliveryRequest request = p.request();
    request.work_type = "02_躯体";
    DeliveryTestHost host;
    const DeliveryReport report = deliver_photos(request, host);
    ASSERT_EQ(report.kind, DeliveryReport::Kind::delivered) << report.failure.text;
    EXPECT_EQ(report.drawing_count, 0u);
    EXPECT_FALSE(fs::exists(p.dir / u8("PHOTO/DRA")));
  }
  DrawingProject p;
  // The name promises a TIFF but the bytes are a JPEG's, so this passes only if the content is
  // looked at.
  fs::copy_file(p.plan, p.project / u8("01_基礎/_参考図/詳細図.tif"));  // a JPEG under a TIFF's name
  const std::string jpeg = read_file(p.plan);
  // The first half still begins as a JPEG does, so it is reported as cut off, not as another
  // format.
  p.root.write("現場/01_基礎/_参考図/割付図.jpg", jpeg.substr(0, jpeg.size() / 2));
  DeliveryRequest request = p.request();
  request.check_only = true;
  DeliveryTestHost host;
  const DeliveryReport report = deliver_photos(request, host);
  EXPECT_EQ(report.kind, DeliveryReport::Kind::refused);
  std::vector<std::string> errors;
  // Only errors are compared: the fixture's own files give warnings in this run too.
  for (const Finding& f : report.findings)
    if (f.severity == Severity::error) errors.push_back(finding_line(f));
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "エラー: 01_基礎/_参考図/割付図.jpg [参考図ファイル] 参考図が壊れています（JPEGのデータが途中で切れています）: "
                        "01_基礎/_参考図/割付図.jpg",
                        "エラー: 01_基礎/_参考図/詳細図.tif [参考図ファイル] TIFF形式ではありません。",
                    }));
}
