// The project file's "写真情報" entries in a delivery: over the blackboard and the folders, held
// to the same character rules, and named when their photo is missing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "delivery/delivery_folder.h"
#include "delivery/delivery_job.h"
#include "project/project_file.h"
#include "support/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"
#include "support/xmp_fixtures.h"

namespace fs = std::filesystem;

namespace {

using Leaves = std::vector<std::pair<std::string, std::string>>;

// The value of the leaf `name` in a photo's leaves; "" when it has none.
std::string leaf(const Leaves& photo, const std::string& name) {
  for (const auto& [n, text] : photo)
    if (n == name) return text;
  // A leaf that is present but empty gives the same result, so expecting "" does not tell the two
  // apart.
  return "";
}

struct EntryProject {
  TempDir root;
  fs::path project = root.path() / u8("現場");
  fs::path dir = default_delivery_dir(project);

  EntryProject() {
    make_delivery_photo(project / u8("01_舗装工/a.jpg"), shaded(1));
    add_xmp_packet(make_delivery_photo(project / u8("01_舗装工/b.jpg"), shaded(2)),
                   blackboard_packet({{"Title", "黒板の題"}, {"IsRepresentative", "False"}, {"ContractorRemarks", "黒板の説明"}}));
    make_delivery_photo(project / u8("02_区画線工/ガ.jpg"), shaded(3));  // composed on disk
  }

  // Writes the project file and reads it back, so the entries pass through the real parser,
  // malformed ones included. Only the entries are taken from it; the 工期 is set here by hand.
  DeliveryRequest request(const std::string& project_file) {
    // Has to be the path read two steps below, or the text given by the test would never be seen.
    root.write("現場/工事写真台帳情報.txt", project_file);
    DeliveryRequest r;
    r.project = project;
    r.dir = dir;
    r.kouki = "2024/4/1～2024/9/30";
    r.photo_entries = read_project_file(project / u8(project_file_name)).photo_entries;
    return r;
  }
};

std::vector<std::string> lines_of(const Findings& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings) lines.push_back(finding_line(f));
  return lines;
}

}  // namespace

TEST(PhotoEntriesDelivery, AnEntrySetsWhatTheFoldersCannotAndWinsOverTheBlackboard) {
  EntryProject p;
  // The third key is decomposed (カ + U+3099), as a Mac writes it.
  const DeliveryRequest request = p.request(R"({"写真情報": {
      "01_舗装工/a.jpg": {"代表写真": true, "提出頻度写真": true, "写真タイトル": "転圧状況",
                          "請負者説明文": "二層目", "施工管理値": "厚さ 設計値50mm 実測値52mm"},
      "01_舗装工/b.jpg": {"代表写真": true, "写真タイトル": "", "請負者説明文": "写真情報の説明"},
      "02_区画線工/カ\u3099.jpg": {"提出頻度写真": true}}})");
  DeliveryTestHost host;
  const DeliveryReport report = deliver_photos(request, host);
  // Stops here on a refusal, since what follows reads the delivered PHOTO.XML.
  ASSERT_EQ(report.kind, DeliveryReport::Kind::delivered) << report.failure.text;
  // The message is evaluated only when the check fails, so at(0) is not reached on an empty list,
  // where it would throw.
  EXPECT_TRUE(report.findings.empty()) << lines_of(report.findings).at(0);
  const fs::path xml = p.dir / u8("PHOTO/PHOTO.XML");
  EXPECT_EQ(dtd_validation_errors(xml), "");
  const XmlLeaves leaves = read_xml_leaves(xml);
  // The loop below indexes three photos, so a shorter list must end the test first.
  ASSERT_EQ(leaves.photos.size(), 3u);
  struct Expected {
    const char* title;
    const char* representative;
    const char* submission;
    const char* note;
    const char* value;
  };
  // The rows follow the delivery's order: a.jpg, b.jpg, ガ.jpg. In the second the entry's true
  // beats the blackboard's False, while its empty title leaves the blackboard's. In the third the
  // title is the folder's name without "02_", and the "1" shows that the decomposed key found the
  // composed file name.
  const Expected expected[] = {
      {"転圧状況", "1", "1", "二層目", "厚さ 設計値50mm 実測値52mm"},
      {"黒板の題", "1", "0", "写真情報の説明", ""},  // an empty text sets nothing
      {"区画線工", "0", "1", "", ""},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const Leaves& photo = leaves.photos[i];
    EXPECT_EQ(leaf(photo, "写真タイトル"), expected[i].title) << i;
    EXPECT_EQ(leaf(photo, "代表写真"), expected[i].representative) << i;
    EXPECT_EQ(leaf(photo, "提出頻度写真"), expected[i].submission) << i;
    EXPECT_EQ(leaf(photo, "請負者説明文"), expected[i].note) << i;
    EXPECT_EQ(leaf(photo, "施工管理値"), expected[i].value) << i;
  }
}

TEST(PhotoEntriesDelivery, EntriesMeetTheRulesAndOnesWithoutAPhotoAreNamed) {
  EntryProject p;
  // Four entries with five faults: a.jpg has a forbidden character and a mark that is not a
  // boolean, two keys name no photo, and b.jpg holds a text where an object belongs.
  DeliveryRequest request = p.request(R"({"写真情報": {
      "01_舗装工/a.jpg": {"写真タイトル": "①番", "代表写真": "はい"},
      "01_舗装工/消えた.jpg": {"代表写真": true},
      "02_区画線工/無い.jpg": {"代表写真": true},
      "01_舗装工/b.jpg": "代表"}})");
  request.check_only = true;
  DeliveryTestHost host;
  DeliveryReport report = deliver_photos(request, host);
  EXPECT_EQ(report.kind, DeliveryReport::Kind::refused);
  // The whole list is compared, so order counts as well: the errors come first, then the warnings.
  // An entry without its photo is only a warning; the errors are what refuse the run.
  EXPECT_EQ(lines_of(report.findings),
            (std::vector<std::string>{
                "エラー: 01_舗装工/a.jpg [写真タイトル] 使えない文字「①」(U+2460)があります: ①番",
                "エラー: 工事写真台帳情報.txt [写真情報] 「写真情報」の「01_舗装工/a.jpg」の「代表写真」の値が true でも false でもありません。",
                "エラー: 工事写真台帳情報.txt [写真情報] 「写真情報」の「01_舗装工/b.jpg」の値がオブジェクトではありません。",
                "警告: 工事写真台帳情報.txt [写真情報] 「01_舗装工/消えた.jpg」の写真がありません。項目は残してあります。",
                "警告: 工事写真台帳情報.txt [写真情報] 「02_区画線工/無い.jpg」の写真がありません。項目は残してあります。",
            }));

  // Entries of a work type that is not delivered are not looked at.
  request.work_type = "01_舗装工";
  // The same request again, narrowed to one work type: the warning on 02_区画線工/無い.jpg from the
  // first run must be gone.
  report = deliver_photos(request, host);
  for (const std::string& line : lines_of(report.findings)) EXPECT_EQ(line.find("02_区画線工"), std::string::npos) << line;
}

TEST(PhotoEntriesDelivery, APhotoMarkedExcludedIsLeftOutAndTheSerialsStayConsecutive) {
  EntryProject p;
  // An explicit false has to act like no mark at all, so a.jpg is still delivered.
  const DeliveryRequest request = p.request(R"({"写真情報": {"01_舗装工/b.jpg": {"除外": true}, "01_舗装工/a.jpg": {"除外": false}}})");
  DeliveryTestHost host;
  const DeliveryReport report = deliver_photos(request, host);
  ASSERT_EQ(report.kind, DeliveryReport::Kind::delivered) << report.failure.text;
  EXPECT_EQ(report.photo_count, 2u);
  EXPECT_TRUE(report.findings.empty()) << lines_of(report.findings).at(0);  // no "写真がありません"
  EXPECT_EQ(report.blackboard_count, 0u);  // b.jpg's blackboard went with it
  const XmlLeaves leaves = read_xml_leaves(p.dir / u8("PHOTO/PHOTO.XML"));
  ASSERT_EQ(leaves.photos.size(), 2u);
  EXPECT_EQ(leaf(leaves.photos[0], "写真ファイル日本語名"), "a.jpg");
  // ガ.jpg is the third photo on disk but gets serial 2: numbers are given after the excluded photo
  // is dropped, so neither the serials nor the P####### file names have a gap.
  EXPECT_EQ(leaf(leaves.photos[1], "シリアル番号"), "2");
  EXPECT_EQ(leaf(leaves.photos[1], "写真ファイル日本語名"), "ガ.jpg");
  EXPECT_EQ(names_in(p.dir / u8("PHOTO/PIC")), (std::vector<std::string>{"P0000001.JPG", "P0000002.JPG"}));
}
