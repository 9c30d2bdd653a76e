// Whole delivery runs where some photos carry an electronic blackboard.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "photo/blackboard.h"
#include "delivery/delivery_folder.h"
#include "delivery/delivery_job.h"
#include "support/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"
#include "support/xmp_fixtures.h"

namespace fs = std::filesystem;

namespace {

using Leaves = std::vector<std::pair<std::string, std::string>>;

// 舗装工 holds a photo with the app's blackboard and one without; 区画線工 a photo whose
// blackboard says 舗装工 (filed under the wrong work type); one photo's packet is damaged.
struct BlackboardProject {
  // Members initialise in the order they are declared, and each path here is built from the ones
  // above it: project from root, dir from project, every photo under project. Moving root down
  // would build paths from an object that does not exist yet.
  TempDir root;
  fs::path project = root.path() / u8("現場");
  fs::path dir = default_delivery_dir(project);
  // Each photo is made from its own shaded() number, because the report test below lists every
  // warning and expects none about files with the same content. The returned path is kept so that
  // a test can compare the delivered copy with its source.
  fs::path with_board = add_xmp_packet(
      make_delivery_photo(project / u8("01_舗装工/施工状況/a.jpg"), shaded(1)), app_blackboard_packet);
  fs::path without_board = make_delivery_photo(project / u8("01_舗装工/施工状況/b.jpg"), shaded(2));
  // The packet gives only a work type and a title, so the photo class and the place still have to
  // come from elsewhere.
  fs::path misfiled = add_xmp_packet(make_delivery_photo(project / u8("02_区画線工/c.jpg"), shaded(3)),
                                     blackboard_packet({{"ConstructionType", "舗装工"}, {"Title", "溶融式"}}));
  // The packet breaks off inside an open rdf:RDF element. That has to count as a damaged
  // blackboard, which earns a warning, and not as a photo without one.
  fs::path damaged = add_xmp_packet(make_delivery_photo(project / u8("02_区画線工/d.jpg"), shaded(4)),
                                    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF");

  DeliveryRequest request() const {
    // The place here is what 撮影箇所 shows for a photo whose blackboard names none. The period covers
    // the photos' shoot date, so no finding about the period joins the expected ones.
    DeliveryRequest r;
    r.project = project;
    r.dir = dir;
    r.project_data.place = "本町1丁目";
    r.kouki = "2024/4/1～2024/9/30";
    return r;
  }
};

// The leaves of 撮影工種区分 onwards, without 撮影年月日: what the blackboard or the folders give.
Leaves classification_leaves(const Leaves& photo) {
  // The first four leaves of a photo come before 写真-大分類 and are skipped by position, so a photo
  // must have at least four; with fewer, begin() + 4 would run past the end.
  Leaves out;
  for (auto it = photo.begin() + 4; it != photo.end(); ++it)
    if (it->first != "撮影年月日") out.push_back(*it);
  return out;
}

// Runs one whole delivery and reads back both of its outputs, the XML and the check report. The
// photos come out in path order, so leaves.photos[0] to [3] are a, b, c and d.
TEST(BlackboardDelivery, FieldsComeFromTheBlackboardWhereGivenAndFromTheFoldersElsewhere) {
  BlackboardProject p;
  DeliveryTestHost host;
  const DeliveryReport report = deliver_photos(p.request(), host);
  ASSERT_EQ(report.kind, DeliveryReport::Kind::delivered) << report.failure.text;
  // Photos a and c count. The damaged packet of d does not, although the file carries one.
  EXPECT_EQ(report.blackboard_count, 2u);

  const fs::path xml = p.dir / u8("PHOTO/PHOTO.XML");
  EXPECT_EQ(dtd_validation_errors(xml), "");
  const XmlLeaves leaves = read_xml_leaves(xml);
  // An ASSERT, because the lines below index photos[0] to [3].
  ASSERT_EQ(leaves.photos.size(), 4u);
  // The blackboard wins over every other source: the 施工状況 folder would have given 施工状況写真, and the
  // request 本町1丁目, as the next photo shows.
  EXPECT_EQ(classification_leaves(leaves.photos[0]), (Leaves{{"写真-大分類", "工事"},
                                                             {"写真区分", "品質管理写真"},
                                                             {"工種", "舗装工"},
                                                             {"種別", "表層工"},
                                                             {"細別", "密度試験"},
                                                             {"写真タイトル", "測定状況"},
                                                             {"工種区分予備", "No.1"},
                                                             {"撮影箇所", "No.12+5.0"},
                                                             {"代表写真", "1"},
                                                             {"提出頻度写真", "0"},
                                                             {"施工管理値", "締固め度 設計値96.0% 実測値98.2%"}}));
  // Without a blackboard, 01_舗装工 loses its number and gives the work type. 施工状況 turns into the
  // photo class and not into a 種別, so no deeper name is left and the title repeats the work type.
  EXPECT_EQ(classification_leaves(leaves.photos[1]), (Leaves{{"写真-大分類", "工事"},
                                                             {"写真区分", "施工状況写真"},
                                                             {"工種", "舗装工"},
                                                             {"写真タイトル", "舗装工"},
                                                             {"撮影箇所", "本町1丁目"},
                                                             {"代表写真", "0"},
                                                             {"提出頻度写真", "0"}}));
  // The sources mix field by field: work type and title are the blackboard's, though the folder
  // says 区画線工, while the class and the place, which the packet lacks, are filled as for photo b.
  EXPECT_EQ(classification_leaves(leaves.photos[2]), (Leaves{{"写真-大分類", "工事"},
                                                             {"写真区分", "施工状況写真"},
                                                             {"工種", "舗装工"},
                                                             {"写真タイトル", "溶融式"},
                                                             {"撮影箇所", "本町1丁目"},
                                                             {"代表写真", "0"},
                                                             {"提出頻度写真", "0"}}));
  // Nothing is taken from a damaged packet; the photo is filled as if it had no blackboard.
  EXPECT_EQ(classification_leaves(leaves.photos[3]), (Leaves{{"写真-大分類", "工事"},
                                                             {"写真区分", "施工状況写真"},
                                                             {"工種", "区画線工"},
                                                             {"写真タイトル", "区画線工"},
                                                             {"撮影箇所", "本町1丁目"},
                                                             {"代表写真", "0"},
                                                             {"提出頻度写真", "0"}}));

  // Both warnings leave the delivery standing. The damaged photo is among the 4 photos but not
  // among the 2 with blackboard data.
  EXPECT_EQ(report_before_list(read_file(p.dir / u8(check_report_name))),
            "警告: 02_区画線工/c.jpg [工種] 黒板の工種と工種フォルダが異なります（黒板「舗装工」、フォルダ「区画線工」）。\n"
            "警告: 02_区画線工/d.jpg [電子小黒板] 黒板情報(XMP)が壊れているため読めません。フォルダの情報で納品します。\n"
            "エラー 0 件、警告 2 件、写真 4 枚、黒板情報あり 2 枚、0.1 GB\n");
}

// The first photo in path order, a.jpg, is delivered as P0000001.JPG, so that copy is compared
// with p.with_board.
TEST(BlackboardDelivery, TheDeliveredCopyKeepsThePacketByteForByte) {
  BlackboardProject p;
  DeliveryTestHost host;
  ASSERT_EQ(deliver_photos(p.request(), host).kind, DeliveryReport::Kind::delivered);
  const fs::path copy = p.dir / u8("PHOTO/PIC/P0000001.JPG");
  const std::string bytes = read_file(copy);
  EXPECT_EQ(bytes, read_file(p.with_board));
  // Equality alone would also hold if the fixture had added no packet, so the packet is looked for
  // as well. The NUL that ends the XMP signature is appended as a char, since inside a string
  // literal it would end the text.
  EXPECT_NE(bytes.find(std::string("http://ns.adobe.com/xap/1.0/") + '\0' + app_blackboard_packet), std::string::npos);
  const BlackboardReading again = read_blackboard(copy);
  EXPECT_EQ(again.state, BlackboardReading::State::given);
  EXPECT_EQ(again.blackboard, read_blackboard(p.with_board).blackboard);
}

// Adds one bad photo to the project and expects the whole run to be refused, with no delivery
// folder left behind for the four good ones.
TEST(BlackboardDelivery, BlackboardTextsMeetTheCharacterRulesAndAnUnknownPhotoClassRefuses) {
  BlackboardProject p;
  add_xmp_packet(make_delivery_photo(p.project / u8("01_舗装工/e.jpg"), shaded(5)),
                 blackboard_packet({{"PhotoClassification", "検査写真"}, {"Title", "出来形①"}}));
  DeliveryTestHost host;
  const DeliveryReport report = deliver_photos(p.request(), host);
  EXPECT_EQ(report.kind, DeliveryReport::Kind::refused);
  EXPECT_FALSE(fs::exists(p.dir));
  std::vector<std::string> errors;
  // The project's own two warnings are in the findings too; only the errors matter here.
  for (const Finding& f : report.findings)
    if (f.severity == Severity::error) errors.push_back(finding_line(f));
  // Both faults of the one photo are reported, so the checks go on after the first error.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "エラー: 01_舗装工/e.jpg [写真区分] 黒板の「検査写真」は写真区分の値ではありません。",
                        "エラー: 01_舗装工/e.jpg [写真タイトル] 使えない文字「①」(U+2460)があります: 出来形①",
                    }));
}

}  // namespace

// The project's major class is 測量. Photo a takes it, while the blackboards of b and c replace it
// with 工事 and 調査, so a single run shows the photo class kept once and dropped twice.
TEST(BlackboardDelivery, OnlyAConstructionPhotoCarriesAPhotoClassAndTheMajorClassIsOneOfSeven) {
  TempDir root;
  const fs::path project = root.path() / u8("現場");
  // 施工状況 still leaves the folder names; a 測量 photo only loses its 写真区分.
  make_delivery_photo(project / u8("01_測量/施工状況/基準点/a.jpg"), shaded(1));
  add_xmp_packet(make_delivery_photo(project / u8("02_舗装工/b.jpg"), shaded(2)),
                 blackboard_packet({{"LargeClassification", "工事"}, {"PhotoClassification", "品質管理写真"}}));
  add_xmp_packet(make_delivery_photo(project / u8("02_舗装工/c.jpg"), shaded(3)),
                 blackboard_packet({{"LargeClassification", "調査"}, {"PhotoClassification", "測量写真"}}));
  DeliveryRequest request;
  request.project = project;
  request.dir = default_delivery_dir(project);
  request.project_data.major_class = "測量";
  request.kouki = "2024/4/1～2024/9/30";
  DeliveryTestHost host;
  const DeliveryReport report = deliver_photos(request, host);
  ASSERT_EQ(report.kind, DeliveryReport::Kind::delivered) << report.failure.text;
  // A 写真区分 that is not written is not checked; one a folder or the blackboard gave is named.
  std::vector<std::string> notes;
  // Every finding is collected, not only errors, so the list also proves that b, whose class is
  // written, gets no note.
  for (const Finding& f : report.findings) notes.push_back(finding_line(f));
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "注意: 01_測量/施工状況/基準点/a.jpg [写真区分] 写真-大分類が「工事」でないため、写真区分「施工状況写真」は記入しません。",
                       "注意: 02_舗装工/c.jpg [写真区分] 写真-大分類が「工事」でないため、写真区分「測量写真」は記入しません。",
                   }));
  const fs::path xml = request.dir / u8("PHOTO/PHOTO.XML");
  EXPECT_EQ(dtd_validation_errors(xml), "");
  const XmlLeaves leaves = read_xml_leaves(xml);
  ASSERT_EQ(leaves.photos.size(), 3u);
  // Five leaves from the major class on: 工種 follows 写真-大分類 directly, so no 写真区分 was written. 基準点
  // serves as both 種別 and title, and 施工状況 appears in neither.
  EXPECT_EQ(Leaves(leaves.photos[0].begin() + 4, leaves.photos[0].begin() + 9),
            (Leaves{{"写真-大分類", "測量"}, {"工種", "測量"}, {"種別", "基準点"}, {"写真タイトル", "基準点"},
                    {"撮影年月日", "2024-05-01"}}));
  EXPECT_EQ(Leaves(leaves.photos[1].begin() + 4, leaves.photos[1].begin() + 6),
            (Leaves{{"写真-大分類", "工事"}, {"写真区分", "品質管理写真"}}));
  // Two leaves are enough: a written 写真区分 would stand between these two.
  EXPECT_EQ(Leaves(leaves.photos[2].begin() + 4, leaves.photos[2].begin() + 6),
            (Leaves{{"写真-大分類", "調査"}, {"工種", "舗装工"}}));

  // Values outside the seven, from the blackboard and from the project file.
  add_xmp_packet(make_delivery_photo(project / u8("02_舗装工/d.jpg"), shaded(4)),
                 blackboard_packet({{"LargeClassification", "工事写真"}}));
  // The request is reused with a major class outside the seven, while d.jpg brings another such
  // value from its blackboard. Only the findings of this second run are examined.
  request.project_data.major_class = "測量工";
  request.check_only = true;
  const DeliveryReport refused = deliver_photos(request, host);
  EXPECT_EQ(refused.kind, DeliveryReport::Kind::refused);
  std::vector<std::string> lines;
  for (const Finding& f : refused.findings)
    if (f.severity == Severity::error) lines.push_back(finding_line(f));
  // The project's value is reported once, under the name of the project file and ahead of the
  // photos, not once for each photo that would take it.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "エラー: 工事写真台帳情報.txt [写真-大分類] 「測量工」は写真-大分類の値ではありません。",
                       "エラー: 02_舗装工/d.jpg [写真-大分類] 黒板の「工事写真」は写真-大分類の値ではありません。",
                   }));
}
