// What no DTD sees but the offices that take a delivery check: one table of small projects, each
// delivered, with every finding it gives and how the run ends.
#include "delivery/delivery_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "delivery/delivery_folder.h"
#include "support/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"
#include "support/xmp_fixtures.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// One row of the table. The loop fills in project, output folder and 工期 before it calls `setup`,
// which may therefore change any of them.
struct Case {
  const char* what;
  // Makes the project's files and sets what the request takes from its project file.
  std::function<void(const fs::path& project, DeliveryRequest& request)> setup;
  // The complete list in the order reported. An empty one means that the run may give no finding
  // at all.
  Lines findings;
  DeliveryReport::Kind kind;
};

// A photo whose EXIF Software is the given text and whose other values are those of shaded().
DeliveryPhotoSpec with_software(int shade, const char* software) {
  DeliveryPhotoSpec spec = shaded(shade);
  spec.software = software;
  return spec;
}

// Goes through the same JSON form as the project file. Text that is not valid JSON makes the
// parser throw, which fails the test that uses it.
PhotoEntries entries_of(const char* json) { return photo_entries_in(nlohmann::ordered_json::parse(json)); }

// Each delivered photo's leaves by name.
std::vector<std::map<std::string, std::string>> delivered(const fs::path& dir) {
  std::vector<std::map<std::string, std::string>> photos;
  const XmlLeaves leaves = read_xml_leaves(dir / u8("PHOTO/PHOTO.XML"));
  for (const auto& photo : leaves.photos) {
    // Starts a new map for the photo, which the next line fills. If a name repeats within one
    // photo, its last value stays.
    photos.emplace_back();
    for (const auto& [name, value] : photo) photos.back()[name] = value;
  }
  return photos;
}

// Both the photos and the expected warnings are made from this list, so a program added here is
// covered on both sides.
const char* const edited_tags[] = {
    "Adobe Photoshop 25.0 (Windows)", "Microsoft Windows Photo Viewer 6.1.7600.16385",
    "Windows Photo Editor 10.0.10011.16384", "Microsoft Photos", "IrfanView", "ACDSee Pro 9",
    "XnView 2.51.5", "darktable 4.6.1", "Capture One 23 Windows", "GIMP 2.10.34",
};

}  // namespace

TEST(ReviewChecks, EachCaseGivesItsFindingsAndItsEnd) {
  std::vector<Case> cases = {
      {"pictures of other formats are named, the ledger's photos delivered",
       [](const fs::path& p, DeliveryRequest&) {
         make_delivery_photo(p / u8("01_基礎/a.jpg"), shaded(1));
         // The content is no picture in any format, so these are recognised by name alone, and
         // e.PNG and k.TIFF show that case does not matter.
         for (const char* name : {"d.tif", "e.PNG", "f.svg", "g.heif", "h.webp", "i.bmp", "j.gif", "k.TIFF"})
           write_file_at(p / u8("01_基礎") / name, "x");
         write_file_at(p / u8("01_基礎/_保管/l.png"), "x");  // a "_" folder is no photo folder
         write_file_at(p / u8("01_基礎/memo.txt"), "x");      // no picture
       },
       {"警告: 01_基礎/d.tif [写真ファイル] 写真として納品していません（納品できるのはJPEGの写真です）。",
        "警告: 01_基礎/e.PNG [写真ファイル] 写真として納品していません（納品できるのはJPEGの写真です）。",
        "警告: 01_基礎/f.svg [写真ファイル] 写真として納品していません（納品できるのはJPEGの写真です）。",
        "警告: 01_基礎/g.heif [写真ファイル] 写真として納品していません（納品できるのはJPEGの写真です）。",
        "警告: 01_基礎/h.webp [写真ファイル] 写真として納品していません（納品できるのはJPEGの写真です）。",
        "警告: 01_基礎/i.bmp [写真ファイル] 写真として納品していません（納品できるのはJPEGの写真です）。",
        "警告: 01_基礎/j.gif [写真ファイル] 写真として納品していません（納品できるのはJPEGの写真です）。",
        "警告: 01_基礎/k.TIFF [写真ファイル] 写真として納品していません（納品できるのはJPEGの写真です）。"},
       DeliveryReport::Kind::delivered},
      {"a 工事 photo without 工種; an entry's 工種 or another 大分類 needs none",
       [](const fs::path& p, DeliveryRequest& r) {
         // All three lie directly in the project, so no folder gives a 工種. The entries below
         // supply one for y.jpg and another 大分類 for z.jpg, which leaves x.jpg as the only one
         // warned about.
         make_delivery_photo(p / u8("x.jpg"), shaded(1));
         make_delivery_photo(p / u8("y.jpg"), shaded(2));
         make_delivery_photo(p / u8("z.jpg"), shaded(3));
         r.photo_entries = entries_of(R"({"写真情報": {"y.jpg": {"工種": "基礎工"}, "z.jpg": {"写真-大分類": "広報"}}})");
       },
       {"警告: x.jpg [工種] 工種がありません。工種フォルダの下に置くか、黒板か写真情報で指定してください。"},
       DeliveryReport::Kind::delivered},
      {"every editing program, and neither firmware nor a blackboard app",
       [](const fs::path& p, DeliveryRequest&) {
         // Numbers the files as well as the shades and runs on through both loops: e1 to e10, then
         // f11 to f14.
         int shade = 1;
         for (const char* tag : edited_tags)
           make_delivery_photo(p / u8("01_基礎/e" + std::to_string(shade) + ".jpg"), with_software(shade, tag)), ++shade;
         // None of these may be taken for an editing program. As the findings are compared in
         // full, a warning on an f file would fail the case.
         for (const char* tag : {"17.4.1", "Ver.1.00", "HDR+ 1.0", "蔵衛門Pad"})
           make_delivery_photo(p / u8("01_基礎/f" + std::to_string(shade) + ".jpg"), with_software(shade, tag)), ++shade;
       },
       [] {
         Lines lines;
         int shade = 1;
         for (const char* tag : edited_tags)
           lines.push_back("警告: 01_基礎/e" + std::to_string(shade++) + ".jpg [EXIF Software] 編集ソフト「" + tag +
                           "」で保存されています。編集された写真の可能性があります。");
         // In whole lines "e1.jpg" comes before "e10.jpg" because "." sorts before "0", and both
         // come before "e2.jpg".
         std::sort(lines.begin(), lines.end());  // as the paths sort: e1, e10, e2, …
         return lines;
       }(),
       DeliveryReport::Kind::delivered},
      {"a drawing with a bad name that serves three photos is one finding on the drawing",
       [](const fs::path& p, DeliveryRequest&) {
         // All three photos share the work type's drawing, so a check made per photo would give
         // the same error three times.
         for (int i = 1; i <= 3; ++i) make_delivery_photo(p / u8("01_基礎/q" + std::to_string(i) + ".jpg"), shaded(i));
         make_delivery_photo(p / u8("01_基礎/_参考図/01_配筋図①.jpg"), shaded(9));
       },
       {"エラー: 01_基礎/_参考図/01_配筋図①.jpg [参考図ファイル] 使えない文字「①」(U+2460)があります: 配筋図①"},
       DeliveryReport::Kind::refused},
      {"a 写真区分 a folder or the project file gives outside 工事 is a note; the default alone none",
       [](const fs::path& p, DeliveryRequest& r) {
         make_delivery_photo(p / u8("01_基礎/品質管理/a.jpg"), shaded(1));
         make_delivery_photo(p / u8("01_基礎/b.jpg"), shaded(2));
         make_delivery_photo(p / u8("02_躯体/c.jpg"), shaded(3));
         // Applies to all three photos, so none has its 写真区分 written. Only a.jpg, by its folder,
         // and c.jpg, by its entry, asked for one; b.jpg has just the default and stays silent.
         r.project_data.major_class = "測量";
         // The short form is accepted here as it is in a folder name; the finding shows the full
         // class, 着手前及び完成写真.
         r.photo_entries = entries_of(R"({"写真情報": {"02_躯体/c.jpg": {"写真区分": "完成"}}})");
       },
       {"注意: 01_基礎/品質管理/a.jpg [写真区分] 写真-大分類が「工事」でないため、写真区分「品質管理写真」は記入しません。",
        "注意: 02_躯体/c.jpg [写真区分] 写真-大分類が「工事」でないため、写真区分「着手前及び完成写真」は記入しません。"},
       DeliveryReport::Kind::delivered},
      {"a shoot date outside 工期 is a warning by default",
       [](const fs::path& p, DeliveryRequest&) {
         DeliveryPhotoSpec early = shaded(1);
         // One day before the 工期 that the loop sets, which begins on 2024/4/1.
         early.date_time_original = "2024:03:31 17:00:00";
         make_delivery_photo(p / u8("01_基礎/a.jpg"), early);
       },
       {"警告: 01_基礎/a.jpg [撮影年月日] 撮影日 2024/03/31 が工期(2024/04/01～2024/09/30)の外です。"},
       DeliveryReport::Kind::delivered},
      {"and an error where the project file says 「エラー」",
       [](const fs::path& p, DeliveryRequest& r) {
         DeliveryPhotoSpec early = shaded(1);
         early.date_time_original = "2024:03:31 17:00:00";
         make_delivery_photo(p / u8("01_基礎/a.jpg"), early);
         // The same photo as in the case before. The finding differs only in its first word, but
         // an error refuses the delivery where a warning lets it through.
         r.outside_period = "エラー";
       },
       {"エラー: 01_基礎/a.jpg [撮影年月日] 撮影日 2024/03/31 が工期(2024/04/01～2024/09/30)の外です。"},
       DeliveryReport::Kind::refused},
      {"another value of 工期外の撮影日 is an error of the project file",
       [](const fs::path& p, DeliveryRequest& r) {
         // This photo is in order, so the one finding can come only from the setting below.
         make_delivery_photo(p / u8("01_基礎/a.jpg"), shaded(1));
         // A word the findings themselves use for a severity, but not one of the two values
         // accepted here.
         r.outside_period = "注意";
       },
       {"エラー: 工事写真台帳情報.txt [工期外の撮影日] 「警告」か「エラー」にしてください。"},
       DeliveryReport::Kind::refused},
      {"--work-type looks only at its own entries",
       [](const fs::path& p, DeliveryRequest& r) {
         make_delivery_photo(p / u8("01_エラー/x.jpg"), shaded(1));
         make_delivery_photo(p / u8("03_問題なし/y.jpg"), shaded(2));
         // The mark is a text instead of a boolean, which is an error, but it belongs to the work
         // type that is not delivered.
         r.photo_entries = entries_of(R"({"写真情報": {"01_エラー/x.jpg": {"代表写真": "はい"}}})");
         r.work_type = "03_問題なし";
       },
       {}, DeliveryReport::Kind::delivered},
      {"and a whole delivery at all of them",
       [](const fs::path& p, DeliveryRequest& r) {
         // The same files and entry as in the case before, with no work type chosen, so the same
         // mark now refuses the run.
         make_delivery_photo(p / u8("01_エラー/x.jpg"), shaded(1));
         make_delivery_photo(p / u8("03_問題なし/y.jpg"), shaded(2));
         r.photo_entries = entries_of(R"({"写真情報": {"01_エラー/x.jpg": {"代表写真": "はい"}}})");
       },
       {"エラー: 工事写真台帳情報.txt [写真情報] 「写真情報」の「01_エラー/x.jpg」の「代表写真」の値が true でも false でもありません。"},
       DeliveryReport::Kind::refused},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that no files or output of one reach the next.
    TempDir root;
    DeliveryRequest request;
    request.project = root.path() / u8("現場");
    request.dir = root.path() / "out";
    request.kouki = "2024/4/1～2024/9/30";
    // Has to follow the assignments above: it needs the project path, and what it sets in the
    // request must not be overwritten.
    c.setup(request.project, request);
    DeliveryTestHost host;
    const DeliveryReport report = deliver_photos(request, host);
    EXPECT_EQ(report.kind, c.kind) << c.what << ": " << report.failure.text;
    Lines lines;
    for (const Finding& f : report.findings) lines.push_back(finding_line(f));
    // Compares count, wording and order at once, so a finding that is missing, extra or doubled
    // fails the case.
    EXPECT_EQ(lines, c.findings) << c.what;
    // PHOTO.XML is looked for only after a delivery; a refused case is judged by its findings and
    // its end alone.
    if (report.kind == DeliveryReport::Kind::delivered) {
      EXPECT_EQ(dtd_validation_errors(request.dir / u8("PHOTO/PHOTO.XML")), "") << c.what;
    }
  }
}

// A blackboard that writes "1"/"0" for its marks, as PHOTO.XML does, is read as true and false.
TEST(ReviewChecks, TheMarksABlackboardWritesAsDigitsReachPhotoXml) {
  TempDir root;
  DeliveryRequest request;
  request.project = root.path() / u8("現場");
  request.dir = root.path() / "out";
  request.kouki = "2024/4/1～2024/9/30";
  // The two photos carry opposite marks, so fields swapped on the way, or a "0" read as true,
  // would show.
  add_xmp_packet(make_delivery_photo(request.project / u8("01_基礎/a.jpg"), shaded(1)),
                 blackboard_packet({{"IsRepresentative", "1"}, {"IsFrequencyOfSubmission", "0"}}));
  add_xmp_packet(make_delivery_photo(request.project / u8("01_基礎/b.jpg"), shaded(2)),
                 blackboard_packet({{"IsRepresentative", "0"}, {"IsFrequencyOfSubmission", "1"}}));
  DeliveryTestHost host;
  // A refusal ends the test here, before PHOTO.XML is read.
  ASSERT_EQ(deliver_photos(request, host).kind, DeliveryReport::Kind::delivered);
  const auto photos = delivered(request.dir);
  ASSERT_EQ(photos.size(), 2u);
  // Both marks joined into one text, 代表写真 first: "10" is representative and not for submission.
  // at() throws if a leaf is missing, so an absent mark cannot pass for "0".
  EXPECT_EQ(photos[0].at("代表写真") + photos[0].at("提出頻度写真"), "10");
  EXPECT_EQ(photos[1].at("代表写真") + photos[1].at("提出頻度写真"), "01");
}
