// "deliver" on the command line: a sample project of three work types delivered, a second one
// with seeded problems reported exactly, and the usage errors.
#include <gtest/gtest.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "delivery/delivery_folder.h"
#include "support/delivery_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"

namespace fs = std::filesystem;

namespace {

// Three work types, one project file with the place and the period.
struct SampleProject {
  // Declared first because the paths below are built from it, and members are initialised in the
  // order of declaration.
  TempDir root;
  fs::path project = root.path() / u8("道路改良工事");
  // Where a run without --out delivers: beside the project, under its name with _電子納品 added.
  fs::path dir = root.path() / u8("道路改良工事_電子納品");
  // The source files in delivery order, so photos[i] becomes the file numbered i + 1.
  std::vector<fs::path> photos;

  // Each photo gets its own shade, 1 to 5, so that no two have the same content; equal files would
  // add a warning to every expected report.
  SampleProject() {
    // In the ledger's order (品 sorts before 施).
    for (const char* path : {"01_準備工/着手前/a.jpg", "02_基礎工/品質管理/配筋/d.jpg",
                             "02_基礎工/施工状況/01_掘削/b.jpg", "02_基礎工/施工状況/01_掘削/c.jpg",
                             "03_舗装工/完成/e.jpg"})
      photos.push_back(make_delivery_photo(project / u8(path), shaded(static_cast<int>(photos.size()) + 1)));
    // The period is written in the Japanese era, and 令和6年4月1日 is read as 2024/04/01. The 写真区分 here
    // gives way to a class named by a folder: b.jpg is delivered as 施工状況写真, not その他.
    root.write("道路改良工事/工事写真台帳情報.txt",
               R"({"工事箇所": "本町1丁目地内", "工期": "令和6年4月1日～令和6年9月30日", "写真区分": "その他"})");
  }
};


}  // namespace

TEST(DeliverCli, SampleProjectOfThreeWorkTypesIsDelivered) {
  SampleProject p;
  const auto project_before = tree_snapshot(p.project);
  const CliResult r = run_cli({"deliver", p.project.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "エラー 0 件、警告 0 件、写真 5 枚、黒板情報あり 0 枚、0.1 GB\n電子納品データを作成しました: " + (p.dir / "PHOTO").string() + "\n");
  EXPECT_EQ(names_in(p.dir), (std::vector<std::string>{"PHOTO", "写真チェック結果.txt"}));
  EXPECT_EQ(dtd_validation_errors(p.dir / "PHOTO/PHOTO.XML"), "");
  // The copies must equal their sources byte for byte. A single digit after the zeros is enough
  // for five photos.
  for (std::size_t i = 0; i < p.photos.size(); ++i)
    EXPECT_TRUE(read_file(p.dir / ("PHOTO/PIC/P000000" + std::to_string(i + 1) + ".JPG")) == read_file(p.photos[i])) << i;
  EXPECT_EQ(report_before_list(read_file(p.dir / u8("写真チェック結果.txt"))), "エラー 0 件、警告 0 件、写真 5 枚、黒板情報あり 0 枚、0.1 GB\n");
  EXPECT_EQ(tree_snapshot(p.project), project_before);

  const XmlLeaves leaves = read_xml_leaves(p.dir / "PHOTO/PHOTO.XML");
  ASSERT_EQ(leaves.photos.size(), 5u);
  // b.jpg: the class from its folder, 工種 and 種別 from the others, the title from the last.
  const std::vector<std::pair<std::string, std::string>> b = {
      {"シリアル番号", "3"},         {"写真ファイル名", "P0000003.JPG"}, {"写真ファイル日本語名", "b.jpg"},
      {"メディア番号", "1"},         {"写真-大分類", "工事"},            {"写真区分", "施工状況写真"},
      {"工種", "基礎工"},            {"種別", "掘削"},                   {"写真タイトル", "掘削"},
      {"撮影箇所", "本町1丁目地内"}, {"撮影年月日", "2024-05-01"},       {"代表写真", "0"},
      {"提出頻度写真", "0"},
  };
  // The whole list is compared, so an extra leaf, a missing one or a changed order fails too.
  // Index 2 is b.jpg, the third photo in the ledger's order.
  EXPECT_EQ(leaves.photos[2], b);
}

// With --check the summary is the same as in a full run, but the line naming the delivery is
// absent and no folder is made.
TEST(DeliverCli, OneWorkTypeAndACheckOnlyRun) {
  SampleProject p;
  CliResult r = run_cli({"deliver", p.project.string(), "--check"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "エラー 0 件、警告 0 件、写真 5 枚、黒板情報あり 0 枚、0.1 GB\n");
  EXPECT_FALSE(fs::exists(p.dir));

  const fs::path out = p.root.path() / "out";
  // With --out the PHOTO folder lies directly in the given folder. Numbering starts again at 1 for
  // the chosen work type, so photos[1] to photos[3] become P0000001 to P0000003.
  r = run_cli({"deliver", p.project.string(), "--work-type", "02_基礎工", "--out", out.string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(names_in(out / "PHOTO/PIC"), (std::vector<std::string>{"P0000001.JPG", "P0000002.JPG", "P0000003.JPG"}));
  EXPECT_TRUE(read_file(out / "PHOTO/PIC/P0000003.JPG") == read_file(p.photos[3]));
}

// Seven photos join the five of the sample, which gives the 12 in the summary. One error is enough
// for exit status 1 and no delivery; the warnings are listed all the same.
TEST(DeliverCli, SeededProblemsAreReportedExactlyAndNothingIsDelivered) {
  SampleProject p;
  DeliveryPhotoSpec undated = shaded(10);
  undated.date_time_original.clear();
  make_delivery_photo(p.project / u8("01_準備工/日付なし.jpg"), undated);
  // The photo lies directly in its work type folder, so 工種 and 写真タイトル both come from that one
  // name, and its single bad character is reported twice.
  make_delivery_photo(p.project / u8("04_付帯工①/f.jpg"), shaded(11));
  write_heic(p.project / u8("01_準備工/g.HEIC"), 64, 64);
  DeliveryPhotoSpec small = shaded(12);
  // 640 × 480 is 307,200 pixels, below the 1,000,000 at which the recommended range starts.
  small.width = 640;
  small.height = 480;
  make_delivery_photo(p.project / u8("03_舗装工/h.jpg"), small);
  DeliveryPhotoSpec early = shaded(13);
  // The evening before the period starts on 2024/04/01.
  early.date_time_original = "2024:03:31 17:00:00";
  make_delivery_photo(p.project / u8("03_舗装工/i.jpg"), early);
  DeliveryPhotoSpec edited = shaded(14);
  edited.software = "Adobe Photoshop 25.0";
  make_delivery_photo(p.project / u8("03_舗装工/j.jpg"), edited);
  // A byte copy of a.jpg. The warning goes to the later of the two files and names the earlier
  // one, and it is listed after the findings on 04_付帯工①, although its folder sorts before that
  // one.
  fs::copy_file(p.photos[0], p.project / u8("03_舗装工/k.jpg"));

  const CliResult r = run_cli({"deliver", p.project.string()});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.out,
            "エラー: 01_準備工/g.HEIC [写真ファイル] HEIC形式の写真は納品できません。JPEGで撮影するか、JPEGに書き出してください。\n"
            "エラー: 01_準備工/日付なし.jpg [撮影年月日] EXIFに撮影日時(DateTimeOriginal/DateTime)がありません。\n"
            "警告: 03_舗装工/h.jpg [有効画素数] 640×480 = 307200画素です(目安は100万～300万画素)。\n"
            "警告: 03_舗装工/i.jpg [撮影年月日] 撮影日 2024/03/31 が工期(2024/04/01～2024/09/30)の外です。\n"
            "警告: 03_舗装工/j.jpg [EXIF Software] 編集ソフト「Adobe Photoshop 25.0」で保存されています。編集された写真の可能性があります。\n"
            "エラー: 04_付帯工①/f.jpg [工種] 使えない文字「①」(U+2460)があります: 付帯工①\n"
            "エラー: 04_付帯工①/f.jpg [写真タイトル] 使えない文字「①」(U+2460)があります: 付帯工①\n"
            "警告: 03_舗装工/k.jpg [写真ファイル] 01_準備工/着手前/a.jpg と同じ内容のファイルです。\n"
            "エラー 4 件、警告 4 件、写真 12 枚、黒板情報あり 0 枚、0.1 GB\n"
            "エラーがあるため、電子納品データは作成していません。\n");
  EXPECT_FALSE(fs::exists(p.dir));
}

// Every case must end with status 2, whether the arguments are malformed, name something that does
// not exist, or put the output in the project folder or below it.
TEST(DeliverCli, UsageErrors) {
  SampleProject p;
  const std::string project = p.project.string();
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"deliver"},
           {"deliver", project, "--bogus"},
           {"deliver", project, "--out"},
           {"deliver", project, project},
           {"deliver", (p.root.path() / "missing").string()},
           {"deliver", project, "--work-type", "99_なし"},
           // a path would deliver photos from outside the project
           {"deliver", project, "--work-type", "../" + p.project.filename().string()},
           {"deliver", project, "--work-type", "01_準備工/.."},
           {"deliver", project, "--out", project},
           {"deliver", project, "--out", (p.project / "01_準備工/納品").string()},
       }) {
    const CliResult r = run_cli(args);
    EXPECT_EQ(r.exit_code, 2) << args.size() << " " << args.back();
  }
  // Run once more for its message. rfind from position 0 tests that the text starts with the
  // phrase, since the path after it varies.
  const CliResult inside = run_cli({"deliver", project, "--out", (p.project / "01_準備工/納品").string()});
  EXPECT_EQ(inside.err.rfind("photo-ledger-cli: 電子納品の出力先は工事名称フォルダの外にしてください: ", 0), 0u)
      << inside.err;
  EXPECT_FALSE(fs::exists(p.project / u8("01_準備工/納品")));
  EXPECT_FALSE(fs::exists(p.dir));
}

// The statuses follow the shell's convention of 128 plus the signal number: SIGINT is 2 and gives
// 130, SIGTERM is 15 and gives 143.
TEST(DeliverCli, CtrlCEndsWith130AndSigtermWith143AndEachLeavesTheEarlierDelivery) {
  SampleProject p;
  ASSERT_EQ(run_cli({"deliver", p.project.string()}).exit_code, 0);
  const auto earlier = tree_snapshot(p.dir);
  // More status lines than the pipe holds, so the copying is still going when Ctrl+C comes.
  DeliveryPhotoSpec tiny;
  tiny.width = 16;
  tiny.height = 16;
  for (int i = 0; i < 1500; ++i) {
    tiny.shade = 100 + i;
    // Names from 10000 to 11499 have the same length, so they sort in the order of their numbers.
    make_delivery_photo(p.project / u8("04_多数") / (std::to_string(10000 + i) + ".jpg"), tiny);
  }
  for (const auto& [signal_number, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    // The signal is sent when the status for the second photo appears, so the run is stopped in
    // the middle of copying.
    EXPECT_EQ(signal_cli_at({"deliver", p.project.string()}, "写真をコピー中 (2/", signal_number), status);
    EXPECT_EQ(tree_snapshot(p.dir), earlier) << signal_number;
  }
}

// Control characters in folder and file names reach neither the terminal nor the report raw.
TEST(DeliverCli, ControlCharactersInNamesArePrintedAsEscapes) {
  SampleProject p;
  DeliveryPhotoSpec small = shaded(20);
  small.width = 640;
  small.height = 480;
  // The literal is split after \x07 because the b that follows would otherwise be read as a
  // further hex digit. The bytes c2 9b are U+009B in UTF-8, a control character above the ASCII
  // range.
  make_delivery_photo(p.project / u8("03_舗装工/\x07" "b\xc2\x9b.jpg"), small);
  // Finds the controls below 0x20 except the line break, 0x7f, and U+0080 to U+009F, which UTF-8
  // writes as c2 followed by 80 to 9f. A tab counts as a control here, so the report, whose list
  // is separated by tabs, is not put through it.
  const auto raw_control = [](const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      if ((b < 0x20 && b != '\n') || b == 0x7f) return true;
      if (b == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0) return true;
    }
    return false;
  };
  // The doubled backslashes stand for the visible text \x07 and \x9b. The escape gives the code
  // point, so the two bytes c2 9b become one \x9b.
  const std::string warning =
      "警告: 03_舗装工/\\x07b\\x9b.jpg [有効画素数] 640×480 = 307200画素です(目安は100万～300万画素)。\n";

  CliResult r = run_cli({"deliver", p.project.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.rfind(warning, 0), 0u) << r.out;
  EXPECT_NE(r.err.find("): 03_舗装工/\\x07b\\x9b.jpg\n"), std::string::npos) << r.err;
  EXPECT_FALSE(raw_control(r.out)) << r.out;
  EXPECT_FALSE(raw_control(r.err)) << r.err;
  const std::string report = read_file(p.dir / u8("写真チェック結果.txt"));
  EXPECT_NE(report.find("\nP0000005.JPG\t03_舗装工/\\x07b\\x9b.jpg\t2024-05-01\t"), std::string::npos) << report;
  // The 注意 line is not counted in the summary, which stays at no errors and one warning.
  EXPECT_EQ(report_before_list(report), warning +
                        "注意: 03_舗装工/\\x07b\\x9b.jpg [写真ファイル日本語名] ファイル名「\\x07b\\x9b.jpg」には"
                        "使えない文字U+0007があるため、写真ファイル日本語名は書き込みません。\n"
                        "エラー 0 件、警告 1 件、写真 6 枚、黒板情報あり 0 枚、0.1 GB\n");

  // A folder that clears the screen is refused, and named with its escape.
  make_delivery_photo(p.project / u8("\x1b[2J基礎/c.jpg"), shaded(21));
  // Unlike the file name before, a control character in a work type folder is an error, because
  // that name has to fill 工種.
  r = run_cli({"deliver", p.project.string(), "--check"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("[工種] 使えない文字U+001Bがあります: \\x1b[2J基礎\n"), std::string::npos) << r.out;
  EXPECT_FALSE(raw_control(r.out)) << r.out;
  EXPECT_FALSE(raw_control(r.err)) << r.err;
}

#ifndef _WIN32  // measured with wait4 (run_cli_measured)
TEST(DeliverCli, PhotosOfAnySizeAreCheckedAndCopiedInLittleMemory) {
  SampleProject p;
  // A photo made sparse to 2 GB: over the per-file limit, refused before it is read.
  const fs::path big = make_delivery_photo(p.project / u8("01_準備工/大.jpg"), shaded(20));
  // The cast comes before the shift because 2 << 30 does not fit in an int. The result is the
  // 2147483648 bytes of the message, four times the limit of 536870912.
  fs::resize_file(big, std::uintmax_t{2} << 30);
  MeasuredRun r = run_cli_measured({"deliver", p.project.string(), "--check"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("エラー: 01_準備工/大.jpg [写真ファイル] ファイルが大きすぎます (2147483648 バイト、上限 "
                       "536870912 バイト)。\n"),
            std::string::npos)
      << r.out;
  EXPECT_LT(r.peak_rss_kb, 100 * 1024);

  // Within the limit, with 200 MB after its image data: read, hashed and copied in fixed blocks.
  fs::resize_file(big, std::uintmax_t{200} << 20);
  r = run_cli_measured({"deliver", p.project.string()});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // 100 MB is half the size of the photo, so a run that held the file whole would exceed it.
  EXPECT_LT(r.peak_rss_kb, 100 * 1024);
  // The number given to the big photo is not assumed: the copies are compared by content, and
  // exactly one must match.
  int copies_of_big = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(p.dir / "PHOTO/PIC"))
    copies_of_big += same_file_bytes(e.path(), big) ? 1 : 0;
  EXPECT_EQ(copies_of_big, 1);
}

// Delivers the same 2000 photos from two projects, one of them with 50 drawings in _参考図, and
// compares the peak memory of the two runs. Only the amount of 付加情報 differs much between them, so
// memory that grows with it shows up in the ratio.
TEST(DeliverCli, TwoThousandPhotosWithFiftyDrawingsEachAreWrittenInTheMemoryOfNone) {
  TempDir root;
  const fs::path bare = root.path() / u8("図面なし"), drawn = root.path() / u8("図面あり");
  DeliveryPhotoSpec spec;
  spec.width = 160;
  spec.height = 120;
  for (int i = 1; i <= 2000; ++i) {
    spec.shade = i;
    const std::string name = (i % 2 == 0 ? "01_基礎/" : "02_躯体/1F/") + std::to_string(i) + ".jpg";
    fs::create_directories((drawn / u8(name)).parent_path());
    // A hard link shares the photo's data between both projects. It does not create folders, so
    // the parent must exist first.
    fs::create_hard_link(make_delivery_photo(bare / u8(name), spec), drawn / u8(name));
  }
  spec.width = 320;
  spec.height = 240;
  for (int i = 1; i <= 50; ++i) {
    // Shades from 5001 up stay clear of the 1 to 2000 used for the photos.
    spec.shade = 5000 + i;
    make_delivery_photo(drawn / u8("_参考図/" + std::to_string(100 + i) + "_配筋図.jpg"), spec);
  }
  const MeasuredRun without = run_cli_measured({"deliver", bare.string(), "--out", (root.path() / "a").string()});
  const MeasuredRun with = run_cli_measured({"deliver", drawn.string(), "--out", (root.path() / "b").string()});
  ASSERT_EQ(without.exit_code, 0);
  ASSERT_EQ(with.exit_code, 0);
  const fs::path xml = root.path() / "b/PHOTO/PHOTO.XML";
  // 100,000 付加情報: three leaves for each of the 50 drawings, in every photo.
  EXPECT_EQ(read_xml_leaves(xml).photos.at(1999).size(),
            read_xml_leaves(root.path() / "a/PHOTO/PHOTO.XML").photos.at(1999).size() + 150);
  // Run from the folder of PHOTO.XML, so that files it names relatively are found. xmllint ends
  // with 0 only when the document is valid.
  const std::string valid = "cd '" + xml.parent_path().string() + "' && xmllint --valid --noout PHOTO.XML";
  EXPECT_EQ(std::system(valid.c_str()), 0);
  // Measured 33 MB without drawings, 147 MB with them while the file was held whole.
  EXPECT_LE(with.peak_rss_kb, without.peak_rss_kb * 6 / 5) << without.peak_rss_kb << " KB without drawings";
}
#endif
