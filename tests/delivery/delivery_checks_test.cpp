/*
 * Checks the rules a photo must meet before delivery, by comparing the exact Japanese lines of the
 * findings. Most tests write a small JPEG with chosen EXIF values into a temporary folder, turn it
 * into facts with read_photo_facts, and hand those facts to a check together with a DeliveryPhoto
 * that names the photo. The checks append to a Findings list owned by the caller, so a list used
 * twice is cleared in between. Text checks need only the mapped fields and no file. The last step,
 * from findings and counts to report text, is tested on hand-made values, and a changed message
 * has to be changed here too.
 */
#include "delivery/delivery_checks.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <string>
#include <vector>

#include "delivery/hashed_reader.h"
#include "delivery/photo_fields.h"
#include "photo/photo_limits.h"
#include "support/delivery_fixtures.h"
#include "support/jpeg_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The fields are mapped from a fixed, harmless folder and file name, and only then is source
// replaced. The source given here therefore shows up in the finding lines without affecting the
// work type or title.
DeliveryPhoto photo_named(const std::string& source) {
  DeliveryPhoto p = map_photo_fields({"01_基礎"}, "a.jpg", {});
  p.source = source;
  return p;
}

// The findings of the file checks on one photo made from `spec`.
Findings file_findings(const DeliveryPhotoSpec& spec) {
  // The file is read once, into facts; check_photo_file gets those facts and no path.
  TempDir dir;
  const PhotoFacts facts = read_photo_facts(make_delivery_photo(dir.path() / "a.jpg", spec));
  Findings out;
  check_photo_file(photo_named("01_基礎/a.jpg"), facts, out);
  return out;
}

// One line for each finding, in the order they were added. No findings give an empty string, so a
// comparison with "" asserts that nothing at all was reported.
std::string lines_of(const Findings& findings) {
  std::string text;
  for (const Finding& f : findings) text += finding_line(f) + "\n";
  return text;
}

}  // namespace

// The two dates lie a day apart, so the day alone tells which tag a value came from: 1 is
// DateTimeOriginal, 2 is DateTime.
TEST(PhotoFacts, ReadsStoredSizeDatesAndSoftware) {
  TempDir dir;
  const PhotoFacts facts = read_photo_facts(make_delivery_photo(
      dir.path() / "a.jpg", {64, 48, "2024:05:01 09:00:00", "2024:05:02 10:00:00", "GIMP 2.10", 0}));
  EXPECT_EQ(facts.format, PhotoFormat::jpeg);
  EXPECT_EQ(facts.width, 64);
  EXPECT_EQ(facts.height, 48);
  ASSERT_TRUE(facts.date_time_original);
  EXPECT_EQ(facts.date_time_original->day, 1);
  ASSERT_TRUE(facts.date_time);
  EXPECT_EQ(facts.date_time->day, 2);
  EXPECT_EQ(facts.software, "GIMP 2.10");
  EXPECT_EQ(delivery_shoot_date(facts)->day, 1);  // DateTimeOriginal first

  // With DateTime as the only date, the shoot date falls back to it.
  const PhotoFacts only_ifd0 =
      read_photo_facts(make_delivery_photo(dir.path() / "b.jpg", {64, 48, "", "2024:05:03 10:00:00", "", 0}));
  EXPECT_EQ(delivery_shoot_date(only_ifd0)->day, 3);
}

// The hash must cover the file to its last byte even where reading the image could stop early, or
// files differing only in their tail would look like duplicates. It is checked against XXH3 over
// the same bytes in memory.
TEST(PhotoFacts, TheCheckingReadHashesEveryByteOfTheFile) {
  TempDir dir;
  const std::string camera = read_file(make_delivery_photo(dir.path() / "camera.jpg"));
  // The sizes are built around the reader's block: exactly one block, two blocks with a single
  // byte left over, and more than three blocks after the end of the image.
  const std::size_t block = HashedReader::block_size;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a camera photo", camera},
      {"bytes after its image data", camera + std::string(3 * block + 5, 'x')},
      {"cut short", camera.substr(0, camera.size() / 2)},
      {"no JPEG", "\x89PNG\r\n\x1a\n not a jpeg"},
      {"empty", ""},
      {"exactly one block", std::string(block, 'y')},
      {"several blocks and a bit", std::string(2 * block + 1, 'z')},
  };
  for (const Case& c : cases) {
    // Each case replaces the same a.jpg, so the name tells the reader nothing about the content.
    const PhotoFacts facts = read_photo_facts(dir.write("a.jpg", c.bytes));
    EXPECT_EQ(facts.byte_count, c.bytes.size()) << c.what;
    EXPECT_EQ(facts.hash, XXH3_64bits(c.bytes.data(), c.bytes.size())) << c.what;
  }
}

// The default spec has to stay free of findings: a valid date, a size inside the guide and no sign
// of editing.
TEST(DeliveryChecks, ACleanCameraPhotoHasNoFinding) { EXPECT_EQ(lines_of(file_findings({})), ""); }

TEST(DeliveryChecks, PhotosThatAreNoJpegAreErrorsAndSayToShootJpeg) {
  TempDir dir;
  const fs::path heic = write_heic(dir.path() / "b.HEIC", 64, 64);
  // The name ends in .jpg but the bytes begin with the PNG signature: the format is judged by
  // content, not by extension.
  const fs::path png = dir.write("c.jpg", "\x89PNG\r\n\x1a\n not a jpeg");
  Findings out;
  check_photo_file(photo_named("b.HEIC"), read_photo_facts(heic), out);
  check_photo_file(photo_named("c.jpg"), read_photo_facts(png), out);
  // These facts are filled in by hand, since the format alone decides this error and no file is
  // needed.
  PhotoFacts unreadable;
  unreadable.format = PhotoFormat::unreadable;
  check_photo_file(photo_named("d.jpg"), unreadable, out);
  // The facts of d.jpg hold no shoot date either, yet each photo gets exactly one error: a wrong
  // format ends the checks of that photo.
  ASSERT_EQ(out.size(), 3u);  // nothing else is said of them
  EXPECT_EQ(out[0].severity, Severity::error);
  EXPECT_EQ(finding_line(out[0]),
            "エラー: b.HEIC [写真ファイル] HEIC形式の写真は納品できません。JPEGで撮影するか、JPEGに書き出してください。");
  EXPECT_EQ(finding_line(out[1]),
            "エラー: c.jpg [写真ファイル] JPEG形式ではありません。JPEGで撮影するか、JPEGに書き出してください。");
  EXPECT_EQ(finding_line(out[2]), "エラー: d.jpg [写真ファイル] ファイルを読み込めません。");
}

// 1000×1000 lies inside the pixel guide, so the missing date is the only thing left to report.
TEST(DeliveryChecks, NoExifShootDateIsAnError) {
  const Findings out = file_findings({1000, 1000, "", "", "", 0});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].severity, Severity::error);
  EXPECT_EQ(out[0].field, "撮影年月日");
  EXPECT_EQ(file_findings({1000, 1000, "", "2024:05:01 09:00:00", "", 0}).size(), 0u);  // IFD0 DateTime will do
}

// A photo that cannot be decoded gets the decoding error and nothing more, though its missing date
// and small size would each earn a finding. The whole photo at the end proves that by producing
// both.
TEST(DeliveryChecks, APhotoThatDoesNotDecodeGetsThatOneError) {
  using Bytes = std::vector<unsigned char>;
  // Undated and outside the pixel guide, so that any other finding would show.
  TempDir dir;
  const fs::path made = make_delivery_photo(dir.path() / "made.jpg", {640, 480, "", "", "", 0});
  const std::string original = read_file(made);
  const Bytes camera(original.begin(), original.end());
  // Keeps the first half of the file. Adding FF D9, the JPEG end marker, gives a file that ends
  // properly but still lacks image data, so looking for the marker alone would not catch it.
  const auto cut = [&camera](bool close_with_eoi) {
    Bytes jpeg(camera.begin(), camera.begin() + static_cast<std::ptrdiff_t>(camera.size() / 2));
    if (close_with_eoi) jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
  };
  // Takes the bytes by value, so the claimed size changes a copy and camera stays whole for the
  // other cases.
  const auto claiming = [](Bytes jpeg, int width, int height) {
    claim_jpeg_size(jpeg, width, height);
    return jpeg;
  };
  // 65500×65500 is about 4.29 billion pixels, far over the limit of 200 million. The expected
  // message is the one about the limit and not the one about missing data, so the size in the
  // header is judged first.
  const std::string tiny = read_file(make_delivery_photo(dir.path() / "tiny.jpg", {64, 48, "", "", "", 0}));
  // The photo's source appears twice: once as the place of the finding and once inside the
  // decoding message.
  const std::string broken = "エラー: 01_基礎/a.jpg [写真ファイル] 写真が壊れています（JPEGのデータが途中で切れています）: 01_基礎/a.jpg\n";
  struct Case {
    const char* what;
    Bytes jpeg;
    std::string lines;
  } cases[] = {
      {"cut at half", cut(false), broken},
      {"cut at half, closed with EOI", cut(true), broken},
      {"a header claiming more rows than the data holds", claiming(camera, 640, 960), broken},
      {"a 64x48 photo claiming more than the pixel limit", claiming(Bytes(tiny.begin(), tiny.end()), 65500, 65500),
       "エラー: 01_基礎/a.jpg [写真ファイル] 画素数が多すぎます: 65500x65500 (上限 200000000 画素)。\n"},
  };
  for (const Case& c : cases) {
    const fs::path photo = dir.write("a.jpg", std::string(c.jpeg.begin(), c.jpeg.end()));
    Findings out;
    check_photo_file(photo_named("01_基礎/a.jpg"), read_photo_facts(photo), out);
    EXPECT_EQ(lines_of(out), c.lines) << c.what;
  }
  // The same photo whole: only what is true of it.
  Findings out;
  check_photo_file(photo_named("01_基礎/a.jpg"), read_photo_facts(made), out);
  EXPECT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].field, "撮影年月日");
  EXPECT_EQ(out[1].field, "有効画素数");
}

// The guide runs on the product of width and height, with both ends included: 1000×1000 =
// 1,000,000 and 2000×1500 = 3,000,000 pass, while 999×1000 = 999,000 and 2000×1501 = 3,002,000 are
// warned about.
TEST(DeliveryChecks, EffectivePixelsOutsideTheGuideAreWarnings) {
  struct Case {
    int width, height;
    bool warned;
  } cases[] = {{1000, 1000, false}, {999, 1000, true}, {2000, 1500, false}, {2000, 1501, true}, {64, 48, true}};
  for (const Case& c : cases) {
    const Findings out = file_findings({c.width, c.height, "2024:05:01 09:00:00", "", "", 0});
    EXPECT_EQ(out.size(), c.warned ? 1u : 0u) << c.width << "x" << c.height;
    if (!out.empty()) {
      EXPECT_EQ(out[0].severity, Severity::warning);
    }
  }
  EXPECT_EQ(lines_of(file_findings({999, 1000, "2024:05:01 09:00:00", "", "", 0})),
            "警告: 01_基礎/a.jpg [有効画素数] 999×1000 = 999000画素です(目安は100万～300万画素)。\n");
}

// Two independent signs are covered. DateTime may be up to 60 seconds later than DateTimeOriginal,
// so 09:01:00 passes and 09:01:01 does not; an earlier DateTime is no sign. The other is a
// Software tag that names an editing program.
TEST(DeliveryChecks, SignsOfEditingAreWarnings) {
  struct Case {
    const char* date_time;
    const char* software;
    bool warned;
  } cases[] = {
      {"2024:05:01 09:01:00", "", false},  // saved a minute after the shot
      {"2024:05:01 09:01:01", "", true},   // later than that
      {"2024:04:30 09:00:00", "", false},  // earlier: not an edit
      {"", "Adobe Photoshop 25.0 (Windows)", true},
      {"", "Adobe Lightroom Classic 13.1", true},
      {"", "gimp 2.10.34", true},
      {"", "Paint.NET v5.0", true},
      {"", "PhotoScape X", true},
      {"", "Affinity Photo 2", true},
      {"", "Snapseed", true},
      {"", "Picasa 3.0", true},
      {"", "Pixelmator Pro 3.5", true},
      {"", "Luminar Neo", true},
      {"", "Ver.1.00", false},  // camera firmware
      {"", "Microsoft Windows Photo Viewer 6.1.7600.16385", true},
      {"", "HDR+ 1.0", false},
      {"", "17.4.1", false},
  };
  for (const Case& c : cases) {
    // Each case sets only one of the two tags and keeps size and shoot date valid, so there is at
    // most one finding and it belongs to that tag.
    const Findings out = file_findings({1000, 1000, "2024:05:01 09:00:00", c.date_time, c.software, 0});
    EXPECT_EQ(out.size(), c.warned ? 1u : 0u) << c.date_time << c.software;
    if (!out.empty()) {
      EXPECT_EQ(out[0].severity, Severity::warning);
    }
  }
  EXPECT_EQ(lines_of(file_findings({1000, 1000, "2024:05:01 09:00:00", "2024:05:01 09:01:01", "", 0})),
            "警告: 01_基礎/a.jpg [撮影年月日] 更新日時(DateTime 2024/05/01 09:01:01)が撮影日時(DateTimeOriginal "
            "2024/05/01 09:00:00)より後です。編集された写真の可能性があります。\n");
}

// Only the fields to be delivered are checked. The source keeps its ① throughout, yet the second
// round, with the work type corrected, no longer reports that character.
TEST(DeliveryChecks, RefusedCharactersAndLongTextsAreErrorsNamingTheField) {
  DeliveryPhoto p = photo_named("01_基礎①/a.jpg");
  p.work_type = "基礎①";
  // 254 half-width characters count as 127 full-width ones, exactly the limit, so the title adds
  // no error here. One more, below, makes 127.5.
  p.title = std::string(254, 'x');
  Findings out;
  check_texts(p, out);
  EXPECT_EQ(lines_of(out), "エラー: 01_基礎①/a.jpg [工種] 使えない文字「①」(U+2460)があります: 基礎①\n");

  out.clear();
  p.work_type = "基礎";
  p.title = std::string(255, 'x');
  // The tab is refused, and the message shows it as \x09 and not as a raw tab.
  p.place = "本町\t1丁目";
  check_texts(p, out);
  EXPECT_EQ(lines_of(out),
            "エラー: 01_基礎①/a.jpg [写真タイトル] 全角換算で127.5文字あります。127文字以内にしてください。\n"
            "エラー: 01_基礎①/a.jpg [撮影箇所] 使えない文字U+0009があります: 本町\\x091丁目\n");
}

// Both end dates belong to the period as whole days: 23:59:59 on the last day is inside, and
// midnight one second later is outside.
TEST(DeliveryChecks, ShootDateOutsideTheContractPeriodIsAWarning) {
  TempDir dir;
  const ContractPeriod period{{2024, 4, 1}, {2024, 5, 1}};
  struct Case {
    const char* date;
    bool warned;
  } cases[] = {{"2024:04:01 00:00:00", false}, {"2024:05:01 23:59:59", false}, {"2024:03:31 23:59:59", true},
               {"2024:05:02 00:00:00", true}};
  for (const Case& c : cases) {
    const PhotoFacts facts = read_photo_facts(make_delivery_photo(dir.path() / "a.jpg", {1000, 1000, c.date, "", "", 0}));
    Findings out;
    check_shoot_date_in_period(photo_named("a.jpg"), facts, period, out);
    EXPECT_EQ(out.size(), c.warned ? 1u : 0u) << c.date;
  }
  const PhotoFacts late =
      read_photo_facts(make_delivery_photo(dir.path() / "a.jpg", {1000, 1000, "2024:05:02 00:00:00", "", "", 0}));
  Findings out;
  check_shoot_date_in_period(photo_named("a.jpg"), late, period, out);
  EXPECT_EQ(lines_of(out), "警告: a.jpg [撮影年月日] 撮影日 2024/05/02 が工期(2024/04/01～2024/05/01)の外です。\n");
  // A period that cannot be read as a range of dates yields a note, not a warning or an error, and
  // so does an empty one.
  EXPECT_EQ(finding_line(period_not_checked("来年まで")),
            "注意: [工期] 工期「来年まで」を日付の範囲として読めないため、撮影日と工期の照合はしていません。");
  EXPECT_EQ(period_not_checked("").severity, Severity::note);
}

// c.jpg is a byte copy of a.jpg, while b.jpg differs from it only in the last number of its spec.
// The facts must stand in the same order as the photos, because check_duplicates pairs them by
// index.
TEST(DeliveryChecks, PhotosWithIdenticalBytesAreNamedTogether) {
  TempDir dir;
  const fs::path a = make_delivery_photo(dir.path() / "a.jpg", {1000, 1000, "2024:05:01 09:00:00", "", "", 1});
  const fs::path b = make_delivery_photo(dir.path() / "b.jpg", {1000, 1000, "2024:05:01 09:00:00", "", "", 2});
  fs::copy_file(a, dir.path() / "c.jpg");
  const std::vector<fs::path> files = {a, b, dir.path() / "c.jpg"};
  std::vector<DeliveryPhoto> photos = {photo_named("x/a.jpg"), photo_named("x/b.jpg"), photo_named("y/c.jpg")};
  std::vector<PhotoFacts> facts;
  for (const fs::path& f : files) facts.push_back(read_photo_facts(f));
  int compared = 0;
  Findings out;
  // The callback gets the indexes of two photos and answers whether their bytes are equal. The
  // comma expression counts the call and then returns true. Of the three possible pairs, only a
  // and c get this far.
  check_duplicates(photos, facts, [&](std::size_t, std::size_t) { return ++compared, true; }, out);
  EXPECT_EQ(compared, 1);  // only the pair whose sizes and hashes agree
  // The warning goes to the later photo and names the earlier one.
  EXPECT_EQ(lines_of(out), "警告: y/c.jpg [写真ファイル] x/a.jpg と同じ内容のファイルです。\n");

  out.clear();
  check_duplicates(photos, facts, [](std::size_t, std::size_t) { return false; }, out);
  EXPECT_TRUE(out.empty());  // equal hashes alone are not enough
}

// Both files have the same size and no hash. Two missing hashes must not count as equal ones, or
// the files would be passed on for comparison.
TEST(DeliveryChecks, FilesThatWereNotReadAreNeverCompared) {
  // Two files over the per-file limit, of one size: neither is read to compare them.
  TempDir dir;
  std::vector<PhotoFacts> facts;
  for (const char* name : {"a.jpg", "b.jpg"}) {
    const fs::path big = dir.write(name, "x");
    // Growing the one-byte file takes it one byte over the limit without the test having to write
    // that much data.
    fs::resize_file(big, max_photo_file_bytes + 1);
    facts.push_back(read_photo_facts(big));
    EXPECT_FALSE(facts.back().hash) << name;
  }
  int compared = 0;
  Findings out;
  // The callback would call any pair equal, so a wrong comparison would show both in the count and
  // as a warning.
  check_duplicates({photo_named("a.jpg"), photo_named("b.jpg")}, facts,
                   [&](std::size_t, std::size_t) { return ++compared, true; }, out);
  EXPECT_EQ(compared, 0);
  EXPECT_TRUE(out.empty());
}

// 9,999,999 is the last number that fits in seven digits, as in P0000001.JPG, so one photo more is
// an error.
TEST(DeliveryChecks, SerialNumbersHaveSevenDigits) {
  Findings out;
  check_photo_count(9'999'999, out);
  EXPECT_TRUE(out.empty());
  check_photo_count(10'000'000, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].severity, Severity::error);
}

// The summary counts errors and warnings but not notes. A finding without a source leaves the file
// name out of its line, and a count of 0 reference drawings is left out altogether. 36,000,000
// bytes are 0.036 GB, rounded up to 0.1.
TEST(DeliveryChecks, ReportEndsWithTheCounts) {
  const Findings findings = {{Severity::warning, "a.jpg", "有効画素数", "x"},
                             {Severity::note, "", "工期", "y"},
                             {Severity::warning, "b.jpg", "撮影年月日", "z"}};
  EXPECT_EQ(report_text(findings, 12, 3, 0, 36'000'000),
            "警告: a.jpg [有効画素数] x\n注意: [工期] y\n警告: b.jpg [撮影年月日] z\n"
            "エラー 0 件、警告 2 件、写真 12 枚、黒板情報あり 3 枚、0.1 GB\n");
  EXPECT_FALSE(has_errors(findings));
}

// Sizes are in units of 1,000,000,000 bytes, rounded up to the next tenth: 100,000,000 bytes are
// 0.1 and one byte more makes 0.2. A disc holds exactly 4,700,000,000 bytes, so the note starts
// one byte later, where the text reads 4.8.
TEST(DeliveryChecks, TheSizeIsInGigabytesRoundedUpAndOverADvdANote) {
  struct Case {
    std::uint64_t bytes;
    const char* size;
    bool note;
  } cases[] = {
      {1, "0.1", false},
      {100'000'000, "0.1", false},
      {100'000'001, "0.2", false},
      {4'700'000'000, "4.7", false},
      {4'700'000'001, "4.8", true},
      {11'800'000'000, "11.8", true},  // 2,000 camera photos
  };
  for (const Case& c : cases) {
    // With one reference drawing the summary gains 参考図 1 枚, which it omits at 0.
    EXPECT_EQ(summary_line({}, 2000, 0, 1, c.bytes), "エラー 0 件、警告 0 件、写真 2000 枚、黒板情報あり 0 枚、参考図 1 枚、" +
                                                         std::string(c.size) + " GB")
        << c.bytes;
    const std::optional<Finding> note = media_size_note(c.bytes);
    ASSERT_EQ(note.has_value(), c.note) << c.bytes;
    if (note) {
      EXPECT_EQ(finding_line(*note), "注意: 納品データは " + std::string(c.size) + " GB です。DVD-R（4.7 GB）1枚に入りません。");
    }
  }
}

// A folder or file name may hold control characters; the report shows each as an escape, so
// neither a terminal nor an editor acts on it, and the character check still names it.
TEST(DeliveryChecks, ControlCharactersInNamesShowAsEscapesInTheReport) {
  // The last case is the two-byte UTF-8 form of the control character U+009B. It has to be
  // recognised as one character and shown as \x9b, not as two escaped bytes.
  struct Case {
    std::string folder;
    std::string line;
  } cases[] = {
      {"\x1b[2J基礎", "エラー: \\x1b[2J基礎/a.jpg [工種] 使えない文字U+001Bがあります: \\x1b[2J基礎"},
      {"\x1b]0;題\x07", "エラー: \\x1b]0;題\\x07/a.jpg [工種] 使えない文字U+001Bがあります: \\x1b]0;題\\x07"},
      {"基礎\x7f", "エラー: 基礎\\x7f/a.jpg [工種] 使えない文字U+007Fがあります: 基礎\\x7f"},
      {"基\xc2\x9b礎", "エラー: 基\\x9b礎/a.jpg [工種] 使えない文字U+009Bがあります: 基\\x9b礎"},
  };
  for (const Case& c : cases) {
    // The folder name becomes the work type as well as part of the source, so each control
    // character must be escaped in two places of the line.
    DeliveryPhoto p = map_photo_fields({c.folder}, "a.jpg", {});
    p.source = c.folder + "/a.jpg";
    Findings out;
    check_texts(p, out);
    ASSERT_FALSE(out.empty()) << c.line;
    // A text with several refused characters is reported by its first: the second case holds 1B
    // and 07 but names only U+001B.
    EXPECT_EQ(finding_line(out[0]), c.line);
    const std::string report = report_text(out, 1, 0, 0, 1);
    // No raw control byte may remain. C2 stands for the U+009B case: in UTF-8 it only leads U+0080
    // to U+00BF, so the Japanese text of the report cannot contain it.
    EXPECT_EQ(report.find_first_of(std::string("\x1b\x07\x7f\xc2", 4)), std::string::npos) << report;
  }
  // The summary and the other texts of a finding are escaped alike.
  EXPECT_EQ(finding_line({Severity::warning, "a\tb.jpg", "写真ファイル", "c\nd.jpg と同じ内容のファイルです。"}),
            "警告: a\\x09b.jpg [写真ファイル] c\\x0ad.jpg と同じ内容のファイルです。");
}

// A full-width character counts 1 and a half-width one 0.5, with 127 as the limit. In the mixed
// cases 100 + 54 × 0.5 = 127 fits, and 100 + 55 × 0.5 = 127.5 does not.
TEST(DeliveryChecks, LengthsCountFullWidthCharactersAndHalfWidthOnesAsHalves) {
  const auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string title;
    const char* error;  // "" when the title fits
  };
  for (const Case& c : std::vector<Case>{
           {repeat("配", 127), ""},
           {repeat("配", 128), "全角換算で128文字あります。127文字以内にしてください。"},
           {std::string(254, 'a'), ""},
           {std::string(255, 'a'), "全角換算で127.5文字あります。127文字以内にしてください。"},
           {repeat("配", 100) + std::string(54, 'a'), ""},
           {repeat("配", 100) + std::string(55, 'a'), "全角換算で127.5文字あります。127文字以内にしてください。"},
       }) {
    DeliveryPhoto p = photo_named("01_基礎/a.jpg");
    p.title = c.title;
    Findings out;
    check_texts(p, out);
    // An empty error means that no line at all is expected, so the prefix is added only when there
    // is a message.
    EXPECT_EQ(lines_of(out), *c.error ? std::string("エラー: 01_基礎/a.jpg [写真タイトル] ") + c.error + "\n" : "")
        << c.title.size();
  }
}

// Only digits and letters change: the full-width ＿ and ． stay as they are. Each changed field gets
// one warning with the text before and after, and the work type, which has nothing to change, gets
// none.
TEST(DeliveryChecks, FullWidthDigitsAndLettersAreWrittenHalfWidthWithAWarning) {
  DeliveryPhoto p = photo_named("01_基礎/a.jpg");
  p.title = "０１＿全角ＡＢｃ";
  p.work_type = "基礎工";
  p.place = "Ｎｏ．１２";
  p.japanese_name = "ＡＢ.jpg";  // a file's own name is not changed
  Findings out;
  const DeliveryPhoto written = with_half_width_alphanumerics(p, out);
  EXPECT_EQ(written.title, "01＿全角ABc");
  EXPECT_EQ(written.work_type, "基礎工");
  EXPECT_EQ(written.place, "No．12");
  EXPECT_EQ(written.japanese_name, "ＡＢ.jpg");
  EXPECT_EQ(lines_of(out),
            "警告: 01_基礎/a.jpg [写真タイトル] 全角の英数字を半角にしました: ０１＿全角ＡＢｃ → 01＿全角ABc\n"
            "警告: 01_基礎/a.jpg [撮影箇所] 全角の英数字を半角にしました: Ｎｏ．１２ → No．12\n");
}

TEST(DeliveryChecks, AnEditedSizeAndAnUnreadableDateTimeOriginalAreWarnings) {
  struct Case {
    DeliveryPhotoSpec spec;
    std::string expected;  // the findings' lines
  };
  // The image is stored as 1000×1000 while its EXIF claims 4000×3000. The spec named kept claims
  // the stored size and must pass without a finding.
  DeliveryPhotoSpec resized = shaded(1);
  resized.exif_width = 4000;
  resized.exif_height = 3000;
  DeliveryPhotoSpec kept = shaded(2);
  kept.exif_width = 1000;
  kept.exif_height = 1000;
  // The original date is present but is no real date, so DateTime steps in with a warning. No
  // warning about a later DateTime appears, as there is no readable original to compare it with.
  DeliveryPhotoSpec zero_date = shaded(3);
  zero_date.date_time_original = "0000:00:00 00:00:00";
  zero_date.date_time = "2024:05:02 10:00:00";
  // This spec is only the base for neither, which also drops DateTime. An unreadable original with
  // nothing to fall back on is an error, just like a missing one.
  DeliveryPhotoSpec month_13 = shaded(4);
  month_13.date_time_original = "2024:13:01 09:00:00";
  DeliveryPhotoSpec neither = month_13;
  neither.date_time.clear();
  for (const Case& c : std::vector<Case>{
           {resized,
            "警告: 01_基礎/a.jpg [有効画素数] 画像の大きさがEXIFの記録と異なります（編集された可能性があります）: "
            "画像 1000×1000、EXIF 4000×3000\n"},
           {kept, ""},
           {zero_date,
            "警告: 01_基礎/a.jpg [撮影年月日] 撮影日時(DateTimeOriginal「0000:00:00 00:00:00」)が日時として読めないため、"
            "更新日時(DateTime「2024:05:02 10:00:00」)を撮影年月日にしました。\n"},
           {neither, "エラー: 01_基礎/a.jpg [撮影年月日] EXIFに撮影日時(DateTimeOriginal/DateTime)がありません。\n"},
       }) {
    TempDir dir;
    const fs::path photo = make_delivery_photo(dir.path() / "a.jpg", c.spec);
    Findings out;
    check_photo_file(photo_named("01_基礎/a.jpg"), read_photo_facts(photo), out);
    EXPECT_EQ(lines_of(out), c.expected);
  }
}

// A tag matches when it begins with a program's name, in any letter case, and the name ends there.
// The longest name wins: Adobe Photoshop Lightroom is not taken for Adobe Photoshop, nor XnViewMP
// for XnView.
TEST(DeliveryChecks, EditingProgramsAreKnownByTheStartOfTheSoftwareTag) {
  // Software tags as these programs write them; a version or platform after the name.
  const std::vector<std::pair<const char*, const char*>> edited = {
      {"Adobe Photoshop 25.0 (Windows)", "Adobe Photoshop"},
      {"Adobe Photoshop Lightroom 6.14 (Windows)", "Adobe Photoshop Lightroom"},
      {"Adobe Lightroom Classic 13.1", "Adobe Lightroom"},
      {"GIMP 2.10.34", "GIMP"},
      {"paint.net 5.0.12", "Paint.NET"},
      {"Picasa", "Picasa"},
      {"Microsoft Windows Photo Viewer 6.1.7600.16385", "Microsoft Windows Photo Viewer"},
      {"Windows Photo Editor 10.0.10011.16384", "Windows Photo Editor"},
      {"Microsoft Photos", "Microsoft Photos"},
      {"Windows Live Photo Gallery 16.4.3528.331", "Windows Live Photo Gallery"},
      {"IrfanView", "IrfanView"},
      {"ACDSee Pro 9", "ACDSee"},
      {"XnView 2.51.5", "XnView"},
      {"XnViewMP 1.7.1", "XnViewMP"},
      {"darktable 4.6.1", "darktable"},
      {"RawTherapee 5.9", "RawTherapee"},
      {"Capture One 23 Windows", "Capture One"},
      {"Affinity Photo 2.4.0", "Affinity Photo"},
      {"Luminar Neo", "Luminar"},
      {"Snapseed 2.0", "Snapseed"},
      {"PhotoScape X", "PhotoScape"},
      {"Pixelmator Pro 3.5", "Pixelmator"},
      {"digiKam-8.2.0", "digiKam"},
      {"Shotwell 0.30.17", "Shotwell"},
  };
  // What follows the name may be a space, a hyphen as in digiKam-8.2.0, or nothing, but not a
  // further letter: GIMPY and Picasacam, below, match no program.
  for (const auto& [tag, program] : edited) EXPECT_EQ(editing_program_of(tag), std::optional<std::string>(program)) << tag;
  // Cameras' and phones' firmware, blackboard apps, and names that merely start alike.
  for (const char* tag : {"17.4.1", "Ver.1.00", "HDR+ 1.0", "G998NKSU3CWL1", "蔵衛門Pad", "SiteBox", "KANNA",
                          "GIMPY camera", "Picasacam 1.0", "", "Photoshop"})
    EXPECT_EQ(editing_program_of(tag), std::nullopt) << tag;
  // A program added to the table needs its own row above, or the two sizes no longer agree.
  EXPECT_EQ(editing_programs().size(), edited.size());  // each program of the table is named above
}
