// Shoot-date renaming: the naming rules and every path of the run that does not depend on
// the date a photo carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cerrno>
#include <csignal>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/interrupt_signal.h"
#include "support/fifo_fixtures.h"
#include "support/japanese_text.h"
#include "support/temp_dir.h"
#include "tool_test_support.h"
#include "tools/folder_walk.h"
#include "tools/shoot_date_rename.h"
#include "tree/photo_tree.h"

namespace fs = std::filesystem;

namespace {

// The system's own words after the Japanese reason.
#ifdef _WIN32
const std::string missing_detail = std::system_category().message(ERROR_FILE_NOT_FOUND);
const std::string too_long_detail = std::generic_category().message(ENAMETOOLONG);
#else
const std::string missing_detail = "No such file or directory";
const std::string too_long_detail = "File name too long";
#endif

const std::string question = "ファイル名に撮影日時を付加しますよろしいですか？";
const std::string done_text = "撮影日時を付加しました";

// Names this tool made earlier: every run skips them, so no date is looked up.
const std::string dated_a = "20240131091502[]{}_a.jpg";
// The three names differ in extension and letter case, so the skip is seen for .jpg, .JPEG and
// .heic alike.
const std::string dated_b = "20240131091503[]{}_b.JPEG";
const std::string dated_c = "20240131091504[]{}_c.heic";

// One photo per folder level, so the walk order is fixed: a, then s/b, then s/t/c.
struct ThreeLevels {
  // Members are initialised in the order they are declared, and a, b and c write through dir, so
  // dir has to stay first.
  TempDir dir;
  fs::path a = dir.write("P/" + dated_a, "a");
  fs::path b = dir.write("P/s/" + dated_b, "b");
  fs::path c = dir.write("P/s/t/" + dated_c, "c");
  fs::path project = dir.path() / "P";
};

}  // namespace

TEST(ShootDatePrefix, SkipRuleWantsFourteenDigitsThenAnUnderscoreWithSomethingAfterIt) {
  struct Case {
    const char* stem;
    // Other text may stand between the digits and the underscore, which is what lets the tool's
    // own "[]{}_" through: "20240131091502x_y" is skipped. In "20240131091502__" the second
    // underscore is the something that follows the first.
    bool skipped;
  } cases[] = {
      {"20240131091502[]{}_IMG_0001", true},
      {"20240131091502_a", true},
      {"20240131091502__", true},
      {"20240131091502x_y", true},
      {"２０２４０１３１０９１５０２_x", true},  // full-width digits
      {"٢٠٢٤٠١٣١٠٩١٥٠٢_x", true},           // Arabic-Indic digits
      {"20240131091502", false},              // no underscore
      {"20240131091502_", false},             // underscore is the last character
      {"20240131091502abc", false},
      {"2024013109150_abc", false},  // thirteen digits
      {"①0240131091502_x", false},   // a circled digit is no decimal digit
      {"IMG_0001", false},
      {"", false},
  };
  // The stem is printed on failure, since the loop would otherwise not tell which row broke.
  for (const Case& c : cases) EXPECT_EQ(has_shoot_date_prefix(c.stem), c.skipped) << c.stem;
}

TEST(ShootDatePrefix, NewNameKeepsTheExtensionAsItIsAndTakesKBeforeIt) {
  EXPECT_EQ(shoot_date_name("20240131091502", "IMG_0001", ".JPG"),
            "20240131091502[]{}_IMG_0001.JPG");
  // The number joins the stem, not the end of the name: k = 2 turns IMG_0001.jpg into
  // ..._IMG_0001_2.jpg. Without the argument, as above, no number is added.
  EXPECT_EQ(shoot_date_name("20240131091502", "IMG_0001", ".jpg", 2),
            "20240131091502[]{}_IMG_0001_2.jpg");
  EXPECT_EQ(shoot_date_name("20240131091502", "現場", ".HeIc", 1), "20240131091502[]{}_現場_1.HeIc");
}

TEST(ShootDatePrefix, ProgressTextHasOneDecimal) {
  EXPECT_EQ(rename_progress_text(1, 3), "[1/3] (33.3%)");
  // Two of three is 66.66..., so 66.7 shows that the figure is rounded, not cut off.
  EXPECT_EQ(rename_progress_text(2, 3), "[2/3] (66.7%)");
  EXPECT_EQ(rename_progress_text(3, 3), "[3/3] (100.0%)");
  EXPECT_EQ(rename_progress_text(1, 8), "[1/8] (12.5%)");
  EXPECT_EQ(rename_progress_text(7, 7), "[7/7] (100.0%)");
}

TEST(ShootDatePrefix, ProgressTextKeepsItsDecimalPointInEveryLocale) {
  // The window toolkit takes the user's locale, where the decimal mark may be a comma.
  std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns null for a locale that is not installed, so the loop settles on the first
  // name that works and the flag tells whether any did.
  bool comma_locale = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma_locale = true;
      break;
    }
  std::string text = rename_progress_text(1, 3);
  // The old locale comes back before anything can leave the test: GTEST_SKIP returns at once, and
  // a comma locale left behind would reach the tests that run later. The earlier name was copied
  // into a string because later setlocale calls may overwrite the text it pointed to.
  std::setlocale(LC_NUMERIC, previous.c_str());
  if (!comma_locale) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(text, "[1/3] (33.3%)");
}

TEST(ShootDateRename, AnsweringNoRenamesNothing) {
  ThreeLevels tree;
  TempDir& dir = tree.dir;
  fs::path plain = dir.write("P/IMG_0001.jpg", "x");
  RecordingToolHost host;
  host.answer = false;
  host.rename(tree.project);
  EXPECT_TRUE(host.declined);
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].first, "確認");
  EXPECT_EQ(host.questions[0].second, question);
  EXPECT_EQ(host.statuses, std::vector<std::string>{"処理を中止しました。"});
  EXPECT_TRUE(host.infos.empty());
  EXPECT_TRUE(fs::exists(plain));
}

TEST(ShootDateRename, FolderWithoutPhotosSaysSoWithoutDialog) {
  TempDir dir;
  dir.write("P/notes.txt");
  dir.write("P/picture.png");
  dir.mkdir("P/folder.jpg");
  RecordingToolHost host;
  RenameReport report = host.rename(dir.path() / "P");
  EXPECT_EQ(report.end, End::nothing_to_do);
  EXPECT_EQ(host.statuses,
            std::vector<std::string>{"対象ファイル（jpg, jpeg, heic）が見つかりませんでした。"});
  EXPECT_TRUE(host.infos.empty());
}

TEST(ShootDateRename, ResultNamesUpToTwentyFailuresThenCountsTheRest) {
  EXPECT_EQ(rename_result_text({}), done_text);
  EXPECT_EQ(rename_result_text({{"a.jpg", "理由"}}), "撮影日時を付加しました（1 件は変更できませんでした）\na.jpg: 理由");
  std::vector<RenameFailure> failures;
  for (int i = 1; i <= 23; ++i) failures.push_back({std::to_string(i) + ".jpg", "r" + std::to_string(i)});
  std::string expected = "撮影日時を付加しました（23 件は変更できませんでした）";
  for (int i = 1; i <= 20; ++i) expected += "\n" + std::to_string(i) + ".jpg: r" + std::to_string(i);
  EXPECT_EQ(rename_result_text(failures), expected + "\nほか 3 件");
  // Exactly twenty is the edge: all are named and no closing count follows. The expected text
  // reuses the twenty lines from the first line break on, under a head with the new number.
  failures.resize(20);
  EXPECT_EQ(rename_result_text(failures), "撮影日時を付加しました（20 件は変更できませんでした）" +
                                              expected.substr(expected.find('\n')));
}

TEST(ShootDateRename, ThreeNamedPhotosAreSkippedWithProgressAndTheDialogFollows) {
  ThreeLevels tree;
  RecordingToolHost host;
  RenameReport report = host.rename(tree.project);
  EXPECT_EQ(report.end, End::done);
  EXPECT_EQ(report.skipped, 3u);
  EXPECT_EQ(host.statuses, (std::vector<std::string>{
                               "[1/3] (33.3%) スキップ: " + dated_a,
                               "[2/3] (66.7%) スキップ: " + dated_b,
                               "[3/3] (100.0%) スキップ: " + dated_c,
                               done_text,
                           }));
  ASSERT_EQ(host.infos.size(), 1u);
  EXPECT_EQ(host.infos[0], std::make_pair(std::string("完了"), done_text));
  EXPECT_TRUE(fs::exists(tree.a) && fs::exists(tree.b) && fs::exists(tree.c));
}

// Which files are photos is the photo tree's one rule, for the renaming as for the ledger.
TEST(ShootDateRename, TakesTheFilesThePhotoTreeCallsPhotos) {
  TempDir dir;
  // The first three carry the prefix and are skipped. The last three end in .bak, end in .png or
  // have no dot, so they are not to be taken as photos.
  const std::vector<std::string> names = {dated_a, "20240131091505[]{}_d.JpEg", "20240131091506[]{}_e.HEIC",
                                          ".jpg", "f.jpg.bak", "g.png", "jpg"};
  for (const std::string& name : names) dir.write("P/" + name, "x");
  RecordingToolHost host;
  const RenameReport report = host.rename(dir.path() / "P");
  // A photo ends as skipped, renamed or failed, so the three counts add up to the files the run
  // took. Comparing them with is_photo_file over the same names ties both to one rule.
  EXPECT_EQ(report.skipped + report.renamed + report.failures.size(),
            static_cast<std::size_t>(std::count_if(names.begin(), names.end(), is_photo_file)));
  EXPECT_EQ(report.renamed, 1u);  // ".jpg", after the file's time
}

TEST(ShootDateRename, PhotoThatVanishedAfterTheListFailsAndTheRunGoesOn) {
  ThreeLevels tree;
  fs::path late = tree.dir.write("P/s/t/u/IMG_9.jpg", "gone soon");
  RecordingToolHost host;
  host.on_status = [&](const std::string& text) {
    if (text.starts_with("[1/4]")) fs::remove(late);
  };
  RenameReport report = host.rename(tree.project);
  EXPECT_EQ(report.end, End::done);
  ASSERT_EQ(host.statuses.size(), 5u);
  EXPECT_EQ(host.statuses[3], "[4/4] (100.0%) 変更失敗: IMG_9.jpg");
  // The three others carried their dates already: none was renamed, and the dialog says so
  // under an error, naming the photo and why.
  EXPECT_EQ(host.statuses[4], "1 件中 1 件を変更できませんでした");
  EXPECT_TRUE(host.infos.empty());
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(host.errors, (std::vector<std::pair<std::string, std::string>>{
                             {"エラー", "1 件中 1 件を変更できませんでした\nIMG_9.jpg: " + report.failures[0].reason}}));
  EXPECT_EQ(report.failures[0].reason, "見つかりません（" + missing_detail + "）");
}

// As root nothing is read-only; a name the file system cannot hold fails the rename as well.
TEST(ShootDateRename, NameTooLongOncePrefixedFailsWithAJapaneseReason) {
  TempDir dir;
  const std::string name = std::string(236, 'n') + ".jpg";  // 259 bytes with the prefix
  const fs::path photo = dir.write("P/" + name, "no exif: the file time dates it");
  RecordingToolHost host;
  RenameReport report = host.rename(dir.path() / "P");
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(report.failures[0].name, name);
  EXPECT_EQ(report.failures[0].reason, "名前が長すぎます（" + too_long_detail + "）");
  ASSERT_EQ(host.errors.size(), 1u);
  std::string text = host.errors[0].second;
  text.erase(text.find(name), name.size());
  EXPECT_EQ(english_outside_parentheses(text), "") << text;
  EXPECT_TRUE(fs::exists(photo));
}

// A run where every photo failed says so, in the error dialog and the status line alike, and
// lists the photos in the ledger's order (a subfolder's "a" before the top folder's "z", though
// the walk meets the top folder's files first).
TEST(ShootDateRename, WhenEveryPhotoFailsTheDialogAndStatusSaySoInTheLedgersOrder) {
  TempDir dir;
  const std::string z = "z" + std::string(235, 'n') + ".jpg";
  const std::string a = "a" + std::string(235, 'n') + ".jpg";
  dir.write("P/" + z, "no exif");
  dir.write("P/a/" + a, "no exif");
  RecordingToolHost host;
  const RenameReport report = host.rename(dir.path() / "P");
  EXPECT_EQ(report.end, End::done);
  EXPECT_EQ(host.statuses.back(), "2 件中 2 件を変更できませんでした");
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_TRUE(host.infos.empty());
  const std::string reason = "名前が長すぎます（" + too_long_detail + "）";
  EXPECT_EQ(host.errors, (std::vector<std::pair<std::string, std::string>>{
                             {"エラー", "2 件中 2 件を変更できませんでした\n" + a + ": " + reason + "\n" + z + ": " + reason}}));
  EXPECT_TRUE(host.statuses[0].ends_with(" 変更失敗: " + a)) << host.statuses[0];
}

TEST(ShootDateRename, FifoNamedLikeAPhotoFailsAndTheRunGoesOn) {
  ThreeLevels tree;
  const fs::path fifo = tree.project / "s" / "t" / "u" / "x.jpg";
  fs::create_directories(fifo.parent_path());
  if (!make_fifo(fifo)) GTEST_SKIP() << "no FIFOs here";
  RecordingToolHost host;
  // Before, reading its date waited for a writer forever.
  RenameReport report = host.rename(tree.project);
  EXPECT_EQ(report.end, End::done);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(report.failures[0].name, "x.jpg");
  ASSERT_EQ(host.statuses.size(), 5u);
  EXPECT_EQ(host.statuses[3], "[4/4] (100.0%) 変更失敗: x.jpg");
  EXPECT_TRUE(fs::exists(fs::symlink_status(fifo)));
}

TEST(ShootDateRename, InterruptBeforeAPhotoStopsThereAndTouchesNothingAfter) {
  ThreeLevels tree;
  fs::path b = tree.dir.write("P/s/IMG_b.jpg", "b");
  fs::path c = tree.dir.write("P/s/t/IMG_c.jpg", "c");
  fs::remove(tree.b);
  fs::remove(tree.c);
  InterruptCatcher catcher;
  RecordingToolHost host;
  host.interrupt = [] { return InterruptCatcher::raised(); };
  // Ctrl+C arrives while the first photo is reported.
  host.on_status = [](const std::string& text) {
    if (text.starts_with("[1/3]")) std::raise(SIGINT);
  };
  RenameReport report = host.rename(tree.project);
  EXPECT_EQ(report.end, End::stopped);
  ASSERT_EQ(host.statuses.size(), 2u);
  EXPECT_EQ(host.statuses[1], "[中断] ユーザーによって処理が中断されました。(2/3 件目で停止しました。)");
  EXPECT_TRUE(host.infos.empty());
  EXPECT_TRUE(fs::exists(b));
  EXPECT_TRUE(fs::exists(c));
  EXPECT_EQ(tree_contents(tree.project).size(), 3u);
}

TEST(FolderWalk, FilesOfAFolderComeBeforeItsSubfoldersDepthFirstUnderscoreFoldersIncluded) {
  TempDir dir;
  dir.write("P/top.jpg");
  dir.write("P/A/a.jpg");
  dir.write("P/A/deep/d.jpg");
  dir.write("P/_B/b.jpg");
  std::vector<std::string> names;
  // The filter accepts every file, so the result depends on the walk alone.
  for (const fs::path& p : collect_files(dir.path() / "P", [](const auto&) { return true; }))
    names.push_back(p.filename().string());
  // The size is settled first because the branch below reads names[1].
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "top.jpg");
  // A and _B come in listing order, each one whole before the other.
  if (names[1] == "a.jpg")
    EXPECT_EQ(names, (std::vector<std::string>{"top.jpg", "a.jpg", "d.jpg", "b.jpg"}));
  else
    EXPECT_EQ(names, (std::vector<std::string>{"top.jpg", "b.jpg", "a.jpg", "d.jpg"}));
}

TEST(FolderWalk, MissingFolderGivesNothingAndLinkedFoldersAreNotEntered) {
  TempDir dir;
  EXPECT_TRUE(collect_files(dir.path() / "missing", [](const auto&) { return true; }).empty());
  dir.write("P/x.jpg");
  // The link points back at its own parent. Following it would list x.jpg again through loop, and
  // again below that; the single result also shows that the link itself is not taken for a file.
  fs::create_directory_symlink(dir.path() / "P", dir.path() / "P" / "loop");
  auto files = collect_files(dir.path() / "P", [](const auto&) { return true; });
  EXPECT_EQ(files.size(), 1u);
}
