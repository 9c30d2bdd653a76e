// Shoot-date renaming of photos that carry a date: these need the real shoot-date lookup
// (get_exif_datetime) and fail while it is a placeholder that finds no date.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "platform/interrupt_signal.h"
#include "support/file_lines.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "tool_test_support.h"
#include "tools/shoot_date_rename.h"

namespace fs = std::filesystem;

namespace {

// The 14 digits are exif_date without its colons and space: "2024:01:31 09:15:02" becomes
// "20240131091502". The expected names below are built from date while the photos carry exif_date,
// so the two constants must change together.
const std::string date = "20240131091502";
const std::string exif_date = "2024:01:31 09:15:02";

// The files directly in a folder, sorted; its subfolders left out.
std::vector<std::string> file_names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  // directory_iterator lists entries in no set order, so the names are sorted before tests compare
  // them with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(ShootDateRenameWithDates, PrefixGoesInFrontAndTheExtensionKeepsItsCase) {
  TempDir dir;
  make_dated_jpeg(dir.path() / u8("P/IMG_0001.JPG"), exif_date);
  RecordingToolHost host;
  RenameReport report = host.rename(dir.path() / "P");
  EXPECT_EQ(report.renamed, 1u);
  // The progress line gives the photo's old name even though the rename has already succeeded, and
  // the closing text comes after it as its own status.
  EXPECT_EQ(host.statuses, (std::vector<std::string>{"[1/1] (100.0%) 変更成功: IMG_0001.JPG",
                                                     "撮影日時を付加しました"}));
  EXPECT_EQ(file_names_in(dir.path() / "P"), std::vector<std::string>{date + "[]{}_IMG_0001.JPG"});
}

// The plain dated name is held by a file and the "_1" name by a folder, so the probe goes on to
// "_2". The earlier file must also keep its content, which shows that a taken name is passed over
// and not overwritten.
TEST(ShootDateRenameWithDates, TakenNamesAreProbedWithK) {
  TempDir dir;
  make_dated_jpeg(dir.path() / u8("P/IMG_0001.jpg"), exif_date);
  dir.write("P/" + date + "[]{}_IMG_0001.jpg", "earlier");  // skipped: it has the prefix
  dir.mkdir("P/" + date + "[]{}_IMG_0001_1.jpg");            // a folder takes the name too
  RecordingToolHost host;
  host.rename(dir.path() / "P");
  EXPECT_TRUE(fs::exists(dir.path() / ("P/" + date + "[]{}_IMG_0001_2.jpg")));
  EXPECT_EQ(read_file(dir.path() / u8("P/" + date + "[]{}_IMG_0001.jpg")), "earlier");
  EXPECT_FALSE(fs::exists(dir.path() / u8("P/IMG_0001.jpg")));
}

// The skip rule wants 14 digits, then an underscore with something after it. The stem
// "20240131091502" has no underscore and "20240131091502_" ends with it, so neither counts as
// already dated and both get the prefix in front of their own digits.
TEST(ShootDateRenameWithDates, DigitsWithoutAFollowingUnderscoreAreStillRenamed) {
  TempDir dir;
  make_dated_jpeg(dir.path() / ("P/" + date + ".jpg"), exif_date);
  make_dated_jpeg(dir.path() / ("P/s/" + date + "_.jpeg"), exif_date);
  RecordingToolHost host;
  RenameReport report = host.rename(dir.path() / "P");
  EXPECT_EQ(report.renamed, 2u);
  EXPECT_TRUE(fs::exists(dir.path() / ("P/" + date + "[]{}_" + date + ".jpg")));
  EXPECT_TRUE(fs::exists(dir.path() / ("P/s/" + date + "[]{}_" + date + "_.jpeg")));
}

TEST(ShootDateRenameWithDates, UnderscoreFoldersAreRenamedAndASecondRunSkipsEverything) {
  TempDir dir;
  make_dated_jpeg(dir.path() / u8("P/a.jpg"), exif_date);
  // A different date here shows that the prefix is taken from each photo and not once for the
  // whole run.
  make_dated_jpeg(dir.path() / u8("P/_old/b.jpg"), "2023:12:01 08:00:00");
  RecordingToolHost first;
  EXPECT_EQ(first.rename(dir.path() / "P").renamed, 2u);
  EXPECT_EQ(file_names_in(dir.path() / u8("P/_old")), std::vector<std::string>{"20231201080000[]{}_b.jpg"});

  RecordingToolHost second;
  RenameReport again = second.rename(dir.path() / "P");
  EXPECT_EQ(again.skipped, 2u);
  EXPECT_EQ(again.renamed, 0u);
  // Only the first two statuses belong to photos; the text that closes the run follows them and
  // holds no skip mark.
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_NE(second.statuses[i].find(" スキップ: "), std::string::npos) << second.statuses[i];
}

TEST(ShootDateRenameWithDates, PhotoWithoutExifTakesItsModificationTime) {
  TempDir dir;
  fs::path plain = dir.write("P/plain.jpg", "no exif here");
  // The prefix spells out the same clock fields that are given to local_time: 2020, 2, 1, 8, 0, 0
  // becomes "20200201080000".
  set_mtime(plain, local_time(2020, 2, 1, 8, 0, 0));
  RecordingToolHost host;
  host.rename(dir.path() / "P");
  EXPECT_TRUE(fs::exists(dir.path() / u8("P/20200201080000[]{}_plain.jpg")));
}

TEST(ShootDateRenameWithDates, InterruptKeepsThePhotosBeforeAndTouchesNoneAfter) {
  TempDir dir;
  // With one photo per folder level the order is fixed as a, s/b, s/t/c, so the test knows which
  // photo is reported as "[1/3]".
  make_dated_jpeg(dir.path() / u8("P/a.jpg"), exif_date);
  make_dated_jpeg(dir.path() / u8("P/s/b.jpg"), exif_date);
  make_dated_jpeg(dir.path() / u8("P/s/t/c.jpg"), exif_date);
  // The catcher has to exist before the signal is raised, because the default action of SIGINT
  // ends the whole test process.
  InterruptCatcher catcher;
  RecordingToolHost host;
  host.interrupt = [] { return InterruptCatcher::raised(); };
  host.on_status = [](const std::string& text) {
    // raise returns only after the signal's handler has run, so the interrupt is already recorded
    // when the host is next asked. By then a.jpg has its new name, since its status is sent after
    // the rename.
    if (text.starts_with("[1/3]")) std::raise(SIGINT);
  };
  host.rename(dir.path() / "P");
  // The count names the photo the run stopped at, not the number finished: "2/3" means that one
  // photo was renamed and the second was left alone.
  EXPECT_EQ(host.statuses.back(),
            "[中断] ユーザーによって処理が中断されました。(2/3 件目で停止しました。)");
  EXPECT_EQ(file_names_in(dir.path() / "P"), std::vector<std::string>{date + "[]{}_a.jpg"});
  EXPECT_EQ(file_names_in(dir.path() / u8("P/s")), std::vector<std::string>{"b.jpg"});
  EXPECT_EQ(file_names_in(dir.path() / u8("P/s/t")), std::vector<std::string>{"c.jpg"});
}

TEST(ShootDateRenameWithDates, PhotoEntriesOfTheProjectFileMoveWithTheirPhotos) {
  TempDir dir;
  make_dated_jpeg(dir.path() / u8("P/01_基礎/IMG_0001.jpg"), exif_date);
  make_dated_jpeg(dir.path() / u8("P/01_基礎/IMG_0002.jpg"), exif_date);
  // IMG_0002.jpg has no entry and must not gain one, while the entry for a photo that isn't in the
  // folder must survive. Keys are paths relative to P with forward slashes.
  const std::string project_file =
      R"({"工事箇所": "本町", "写真情報": {"01_基礎/IMG_0001.jpg": {"代表写真": true}, "01_基礎/消えた.jpg": {"写真タイトル": "残す"}}, "写真区分": "その他"})";
  dir.write("P/工事写真台帳情報.txt", project_file);
  RecordingToolHost host;
  const RenameReport report = host.rename(dir.path() / "P");
  EXPECT_EQ(report.renamed, 2u);
  EXPECT_TRUE(report.failures.empty());
  // The one-line input comes back indented by four spaces, so the file is written anew as a whole.
  // The moved entry keeps its place among the others, and the keys around the photo entries keep
  // their order and values.
  EXPECT_EQ(read_text_file(dir.path() / u8("P/工事写真台帳情報.txt")),
            "{\n"
            "    \"工事箇所\": \"本町\",\n"
            "    \"写真情報\": {\n"
            "        \"01_基礎/" + date + "[]{}_IMG_0001.jpg\": {\n"
            "            \"代表写真\": true\n"
            "        },\n"
            "        \"01_基礎/消えた.jpg\": {\n"
            "            \"写真タイトル\": \"残す\"\n"
            "        }\n"
            "    },\n"
            "    \"写真区分\": \"その他\"\n"
            "}");
}

TEST(ShootDateRenameWithDates, EntriesThatCannotBeCarriedStopTheRenameBeforeAnyPhoto) {
  TempDir dir;
  make_dated_jpeg(dir.path() / u8("P/IMG_0001.jpg"), exif_date);
  const std::string project_file = R"({"写真情報": {"IMG_0001.jpg": {"代表写真": true}}})";
  dir.write("P/工事写真台帳情報.txt", project_file);
  RenameReport report;
  RecordingToolHost host;
  {
    // The variable is set only inside this block, so the checks and the second write of the
    // project file run without it. The report is declared outside to outlive the block.
    const ScopedEnv unwritable("PHOTO_LEDGER_TEST_PROJECT_FILE_UNWRITABLE", "1");
    report = host.rename(dir.path() / "P");
  }
  // This ends the whole run through report.failure, unlike a photo that can't be renamed, which is
  // listed in report.failures while the run goes on to its end.
  EXPECT_EQ(report.end, End::failed);
  EXPECT_EQ(report.failure.text,
            "工事写真台帳情報.txt に書き込めないため、ファイル名を変更しませんでした: アクセス権がありません（Permission denied）");
  EXPECT_EQ(host.errors.size(), 1u);
  EXPECT_TRUE(fs::exists(dir.path() / u8("P/IMG_0001.jpg")));
  EXPECT_EQ(read_file(dir.path() / u8("P/工事写真台帳情報.txt")), project_file);

  // Without an entry for the photos, the project file is not in the way.
  dir.write("P/工事写真台帳情報.txt", R"({"写真情報": {"other.jpg": {}}})");
  // The file is just as unwritable as before, but its one entry is for other.jpg. Nothing in it
  // has to move, so the rename goes ahead.
  const ScopedEnv unwritable("PHOTO_LEDGER_TEST_PROJECT_FILE_UNWRITABLE", "1");
  const RenameReport plain = host.rename(dir.path() / "P");
  EXPECT_EQ(plain.renamed, 1u);
}

// A left-over entry at the photo's new name takes the name as a file would: the photo gets
// "_1" and each entry stays with what it names.
TEST(ShootDateRenameWithDates, ANewNameWithAnEntryIsTakenAndBothEntriesStay) {
  TempDir dir;
  make_dated_jpeg(dir.path() / u8("P/01_土工/a.jpg"), exif_date);
  dir.write("P/工事写真台帳情報.txt",
            "{\"写真情報\": {\"01_土工/a.jpg\": {\"写真タイトル\": \"本物の写真の題\", \"代表写真\": true}, "
            "\"01_土工/" + date + "[]{}_a.jpg\": {\"写真タイトル\": \"古い項目\"}}}");
  RecordingToolHost host;
  const RenameReport report = host.rename(dir.path() / "P");
  EXPECT_EQ(report.renamed, 1u);
  EXPECT_EQ(file_names_in(dir.path() / u8("P/01_土工")), std::vector<std::string>{date + "[]{}_a_1.jpg"});
  // Had the photo taken the plain dated name, two entries would have needed the same key and one
  // title would have been lost. With "_1" both fit, and the photo's entry stays first, where its
  // old key stood.
  EXPECT_EQ(read_text_file(dir.path() / u8("P/工事写真台帳情報.txt")),
            "{\n"
            "    \"写真情報\": {\n"
            "        \"01_土工/" + date + "[]{}_a_1.jpg\": {\n"
            "            \"写真タイトル\": \"本物の写真の題\",\n"
            "            \"代表写真\": true\n"
            "        },\n"
            "        \"01_土工/" + date + "[]{}_a.jpg\": {\n"
            "            \"写真タイトル\": \"古い項目\"\n"
            "        }\n"
            "    }\n"
            "}");
}

// Two photos that are one name in NFC, each with an entry in its own form: neither entry could
// be told apart from the other, so both photos keep their names and entries, and it is told.
TEST(ShootDateRenameWithDates, PhotosThatAreOneNameInNfcKeepTheirEntriesAndAreReported) {
  TempDir dir;
  // The names are written as bytes so that the two forms stay distinct in the source, where they
  // look alike on screen.
  const std::string composed = "\xE3\x81\x8C.jpg";          // が
  const std::string decomposed = "\xE3\x81\x8B\xE3\x82\x99.jpg";  // か + combining voiced mark
  make_dated_jpeg(dir.path() / u8("P/" + composed), exif_date);
  make_dated_jpeg(dir.path() / u8("P/" + decomposed), exif_date);
  make_dated_jpeg(dir.path() / u8("P/other.jpg"), exif_date);
  const std::string project_file = "{\"写真情報\": {\"" + composed + "\": {\"写真タイトル\": \"合成\"}, \"" + decomposed +
                                   "\": {\"写真タイトル\": \"分解\"}, \"other.jpg\": {\"代表写真\": true}}}";
  dir.write("P/工事写真台帳情報.txt", project_file);
  RecordingToolHost host;
  const RenameReport report = host.rename(dir.path() / "P");
  EXPECT_EQ(report.renamed, 1u);
  // The pair gives one failure between them, though unrenamed below counts both photos.
  ASSERT_EQ(report.failures.size(), 1u);
  // Either name may come first in the reason, so the test reads the order from the text and builds
  // its expectation to match.
  const bool composed_first = report.failures[0].reason.starts_with("「" + composed);
  const std::string a = composed_first ? composed : decomposed;
  const std::string b = composed_first ? decomposed : composed;
  EXPECT_EQ(report.failures[0].reason, "「" + a + "」と「" + b + "」は同じ名前として扱われるため、項目を移しませんでした");
  // The line starts with the reason itself, without the "name: " that stands before a single
  // photo's reason, as this one already names both photos.
  EXPECT_NE(rename_result_text(report.failures).find("\n「" + a + "」と"), std::string::npos);
  EXPECT_EQ(report.unrenamed, 2u);
  // The project file is a regular file in P, so it belongs in the expected list, which is sorted
  // the same way as the actual one.
  std::vector<std::string> expected{composed, decomposed, date + "[]{}_other.jpg", "工事写真台帳情報.txt"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(file_names_in(dir.path() / "P"), expected);
  const std::string stored = read_text_file(dir.path() / u8("P/工事写真台帳情報.txt"));
  // Each title must still sit under its own spelling of the name: a swap or merge of the two
  // entries would fail here. The dated key for other.jpg shows that the file was rewritten all the
  // same.
  EXPECT_NE(stored.find("\"" + composed + "\": {\n            \"写真タイトル\": \"合成\""), std::string::npos) << stored;
  EXPECT_NE(stored.find("\"" + decomposed + "\": {\n            \"写真タイトル\": \"分解\""), std::string::npos) << stored;
  EXPECT_NE(stored.find("\"" + date + "[]{}_other.jpg\""), std::string::npos) << stored;
}
