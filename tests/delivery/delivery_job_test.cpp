// Whole delivery runs on a small project: what lands in DIR, what is refused, and that the
// project folder and an earlier delivery survive every kind of end.
#include "delivery/delivery_job.h"
#include "project/project_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "delivery/delivery_folder.h"
#include "delivery/delivery_swap.h"
#include "platform/path_text.h"
#include "support/delivery_fixtures.h"
#include "support/fifo_fixtures.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"

namespace fs = std::filesystem;

namespace {

// Takes shaded() and empties one field, which gives a photo that the check refuses for want of a
// shooting date (d①.jpg below).
DeliveryPhotoSpec undated(int shade) {
  DeliveryPhotoSpec spec = shaded(shade);
  spec.date_time_original.clear();
  return spec;
}

// A project of two work types, one photo directly in it, a skipped "_" folder and a project
// file; DIR is the default one beside it.
struct SmallProject {
  // Members are initialised from top to bottom and each path is built from the one above it, so
  // root must stay first, then project, then dir.
  TempDir root;
  fs::path project = root.path() / u8("現場");
  fs::path dir = default_delivery_dir(project);
  // Held in the order in which a delivery numbers them: index i becomes serial i + 1, so c.jpeg at
  // index 2 is delivered as P0000003.JPG.
  std::vector<fs::path> photos_in_order;

  SmallProject() {
    photos_in_order = {
        make_delivery_photo(project / u8("01_基礎/施工状況/掘削/a.jpg"), shaded(1)),
        make_delivery_photo(project / u8("01_基礎/施工状況/掘削/b.JPG"), shaded(2)),
        make_delivery_photo(project / u8("02_躯体/品質管理/配筋/c.jpeg"), shaded(3)),
        make_delivery_photo(project / u8("z.jpg"), shaded(4)),
    };
    // Left out of photos_in_order on purpose: the tests expect four photos, which holds only while
    // the folder beginning with "_" is passed over.
    make_delivery_photo(project / u8("02_躯体/_保管/old.jpg"), shaded(5));
    root.write("現場/工事写真台帳情報.txt", R"({"工事箇所": "本町1丁目", "工期": "2024/4/1～2024/9/30"})");
  }

  // The place and the period are set by hand to the values the project file holds, not read from
  // it; photo_class stays at its default.
  DeliveryRequest request(bool check_only = false) const {
    DeliveryRequest r;
    r.project = project;
    r.dir = dir;
    r.check_only = check_only;
    r.project_data.place = "本町1丁目";
    r.kouki = "2024/4/1～2024/9/30";
    return r;
  }
};

// The delivered copy's place below DIR.
fs::path pic(int serial) {
  // The serial is padded to seven digits, so pic(2) is PHOTO/PIC/P0000002.JPG: 22 characters and
  // the terminator. Even an int of eleven characters needs 27 bytes and fits.
  char name[32];
  std::snprintf(name, sizeof name, "PHOTO/PIC/P%07d.JPG", serial);
  return u8(name);
}

}  // namespace

TEST(DeliveryJob, DeliversTheLedgersPhotosInItsOrderAsByteEqualCopies) {
  SmallProject p;
  // Taken hours before the delivery, each at its own time (to the nanosecond).
  const fs::file_time_type taken = fs::last_write_time(p.photos_in_order[0]) - std::chrono::hours(30000);
  // Index 0 gets 1.000000123 s and index 3 gets 4.000000492 s on top of the base. No two photos
  // share a time, and a copy whose time was cut to whole seconds or set to the moment of copying
  // would differ below.
  for (std::size_t i = 0; i < p.photos_in_order.size(); ++i)
    fs::last_write_time(p.photos_in_order[i], taken + std::chrono::nanoseconds(1'000'000'123 * (i + 1)));
  DeliveryTestHost host;
  const DeliveryReport report = deliver_photos(p.request(), host);
  ASSERT_EQ(report.kind, DeliveryReport::Kind::delivered) << report.failure.text;
  EXPECT_EQ(report.photo_count, 4u);
  // The full listing is compared, so a work folder left behind in DIR fails the test just as a
  // missing report would.
  EXPECT_EQ(names_in(p.dir), (std::vector<std::string>{"PHOTO", "写真チェック結果.txt"}));
  EXPECT_EQ(names_in(p.dir / "PHOTO"), (std::vector<std::string>{"PHOTO.XML", "PHOTO05.DTD", "PIC"}));
  ASSERT_EQ(names_in(p.dir / u8("PHOTO/PIC")).size(), 4u);
  // EXPECT_TRUE over == keeps gtest from printing whole photos when the bytes differ; the index is
  // printed instead.
  for (std::size_t i = 0; i < p.photos_in_order.size(); ++i)
    EXPECT_TRUE(read_file(p.dir / pic(static_cast<int>(i + 1))) == read_file(p.photos_in_order[i])) << i;
  for (std::size_t i = 0; i < p.photos_in_order.size(); ++i)
    EXPECT_EQ(fs::last_write_time(p.dir / pic(static_cast<int>(i + 1))), fs::last_write_time(p.photos_in_order[i])) << i;

  EXPECT_EQ(dtd_validation_errors(p.dir / u8("PHOTO/PHOTO.XML")), "");
  const XmlLeaves leaves = read_xml_leaves(p.dir / u8("PHOTO/PHOTO.XML"));
  ASSERT_EQ(leaves.photos.size(), 4u);
  // Photo 2 is 02_躯体/品質管理/配筋/c.jpeg: its class and work type come from the folder names, the
  // latter without the leading "02_". Comparing the pair checks the leaf's name and its position
  // as well as its value.
  EXPECT_EQ(leaves.photos[2][5], (std::pair<std::string, std::string>{"写真区分", "品質管理写真"}));
  EXPECT_EQ(leaves.photos[2][6], (std::pair<std::string, std::string>{"工種", "躯体"}));
  // z.jpg lies under no such folder and gets 施工状況写真, the class that project_data_of also gives for
  // this project file.
  EXPECT_EQ(leaves.photos[3][5], (std::pair<std::string, std::string>{"写真区分", "施工状況写真"}));

  // A photo without a work type is a warning, and warnings do not refuse a delivery: zero errors,
  // one warning, and z.jpg is still among the four photos delivered.
  EXPECT_EQ(report_before_list(read_file(p.dir / u8(check_report_name))),
            "警告: z.jpg [工種] 工種がありません。工種フォルダの下に置くか、黒板か写真情報で指定してください。\n"
            "エラー 0 件、警告 1 件、写真 4 枚、黒板情報あり 0 枚、0.1 GB\n");
  // Progress has to end exactly at its total: 8 of 8, twice the number of photos.
  EXPECT_EQ(host.last_done, 8u);
  EXPECT_EQ(host.last_total, 8u);
}

TEST(DeliveryJob, TheProjectFolderIsNotChangedAtAll) {
  SmallProject p;
  // Taken after the constructor has written its photos and project file, so any later difference
  // comes from the two runs.
  const auto before = tree_snapshot(p.project);
  DeliveryTestHost host;
  ASSERT_EQ(deliver_photos(p.request(), host).kind, DeliveryReport::Kind::delivered);
  ASSERT_EQ(deliver_photos(p.request(), host).kind, DeliveryReport::Kind::delivered);  // over an earlier one
  EXPECT_EQ(tree_snapshot(p.project), before);
}

TEST(DeliveryJob, AWorkTypeDeliversOnlyItsPhotos) {
  SmallProject p;
  DeliveryRequest request = p.request();
  // The work type is chosen by its full folder name, number included.
  request.work_type = "02_躯体";
  DeliveryTestHost host;
  ASSERT_EQ(deliver_photos(request, host).kind, DeliveryReport::Kind::delivered);
  // Serials start again from 1 in a partial delivery: c.jpeg, which is P0000003.JPG in a full one,
  // is P0000001.JPG here.
  ASSERT_EQ(names_in(p.dir / u8("PHOTO/PIC")), std::vector<std::string>{"P0000001.JPG"});
  EXPECT_TRUE(read_file(p.dir / pic(1)) == read_file(p.photos_in_order[2]));
}

TEST(DeliveryJob, ANewDeliveryReplacesPhotoAsAWholeAndLeavesTheRestOfDir) {
  SmallProject p;
  DeliveryTestHost host;
  ASSERT_EQ(deliver_photos(p.request(), host).kind, DeliveryReport::Kind::delivered);
  // The stale copy has a name of the delivery's own form. A file of another form inside PHOTO
  // would stop the second run instead of being replaced.
  write_file_at(p.dir / u8("PHOTO/PIC/P0000009.JPG"), "stale");
  write_file_at(p.dir / u8("送付状.txt"), "mine");
  fs::remove(p.photos_in_order[3]);
  ASSERT_EQ(deliver_photos(p.request(), host).kind, DeliveryReport::Kind::delivered);
  // Without z.jpg three photos remain. Had the new copies been written over the old PIC,
  // P0000004.JPG and the stale P0000009.JPG would still be there and the count would be 5.
  EXPECT_EQ(names_in(p.dir / u8("PHOTO/PIC")).size(), 3u);
  EXPECT_EQ(names_in(p.dir), (std::vector<std::string>{"PHOTO", "写真チェック結果.txt", "送付状.txt"}));
}

TEST(DeliveryJob, AnErrorOrACheckOnlyRunWritesNothing) {
  SmallProject p;
  DeliveryTestHost host;
  const DeliveryReport checked = deliver_photos(p.request(true), host);
  EXPECT_EQ(checked.kind, DeliveryReport::Kind::checked);
  // DIR is not even created, so a check can be run before there is any place to deliver to.
  EXPECT_FALSE(fs::exists(p.dir));

  // Has two defects of different weight: the missing date is an error and refuses the run, while
  // the character ① in the name is merely noted.
  make_delivery_photo(p.project / u8("01_基礎/d①.jpg"), undated(6));
  const DeliveryReport refused = deliver_photos(p.request(), host);
  EXPECT_EQ(refused.kind, DeliveryReport::Kind::refused);
  EXPECT_FALSE(fs::exists(p.dir));
  // Findings follow the photos' order, so 01_基礎/d①.jpg comes before z.jpg. The 注意 line is printed
  // but enters neither total: one error, one warning, and five photos with the added one.
  EXPECT_EQ(report_text(refused.findings, refused.photo_count, refused.blackboard_count, 0, refused.delivery_bytes),
            "エラー: 01_基礎/d①.jpg [撮影年月日] EXIFに撮影日時(DateTimeOriginal/DateTime)がありません。\n"
            "注意: 01_基礎/d①.jpg [写真ファイル日本語名] ファイル名「d①.jpg」には使えない文字「①」(U+2460)が"
            "あるため、写真ファイル日本語名は書き込みません。\n"
            "警告: z.jpg [工種] 工種がありません。工種フォルダの下に置くか、黒板か写真情報で指定してください。\n"
            "エラー 1 件、警告 1 件、写真 5 枚、黒板情報あり 0 枚、0.1 GB\n");  // the file name is left out of the XML, not refused
}

TEST(DeliveryJob, AnInterruptedRunLeavesTheEarlierDeliveryAndNothingElse) {
  SmallProject p;
  DeliveryTestHost host;
  ASSERT_EQ(deliver_photos(p.request(), host).kind, DeliveryReport::Kind::delivered);
  const auto earlier = tree_snapshot(p.dir);
  // The extra photo makes a new delivery differ from the earlier one, so an equal snapshot shows
  // that nothing of the stopped run got into DIR.
  make_delivery_photo(p.project / u8("01_基礎/e.jpg"), shaded(7));
  // Stop once the first photo has been copied into the new PHOTO.
  host.statuses.clear();
  // The lambda holds host by reference and looks at its newest status each time it is asked, so it
  // turns true during the run. The statuses are cleared first so that those of the finished run
  // are not taken for this one's.
  host.interrupt = [&host] { return !host.statuses.empty() && host.statuses.back().starts_with("写真をコピー中 (1/"); };
  EXPECT_EQ(deliver_photos(p.request(), host).end, End::stopped);
  EXPECT_EQ(tree_snapshot(p.dir), earlier);

  // A first delivery that is stopped leaves no DIR behind either.
  fs::remove_all(p.dir);
  // Needed again here: a copying status left from the stopped run would make interrupt true from
  // the start, and this run would end before it had copied a photo.
  host.statuses.clear();
  EXPECT_EQ(deliver_photos(p.request(), host).end, End::stopped);
  // The run makes DIR before it copies, so a stopped first delivery has to take DIR away again,
  // not just its work folder.
  EXPECT_FALSE(fs::exists(p.dir));
}

TEST(DeliveryJob, WhatAKilledRunLeftIsPutRightBeforeTheNextRun) {
  SmallProject p;
  DeliveryTestHost host;
  ASSERT_EQ(deliver_photos(p.request(), host).kind, DeliveryReport::Kind::delivered);
  const auto earlier = tree_snapshot(p.dir / "PHOTO");

  // Killed after moving PHOTO aside: the earlier delivery comes back.
  const fs::path aside = p.dir / (std::string(delivery_aside_prefix) + "0123456789ab");
  // The state of a run that died between moving the old PHOTO away and putting the new one in
  // place: no PHOTO, an aside folder with twelve hex digits after the prefix, and a work folder.
  fs::rename(p.dir / "PHOTO", aside);
  write_file_at(p.dir / (std::string(delivery_work_prefix) + "ba9876543210") / u8("PHOTO/PIC/P0000001.JPG"), "half");
  recover_delivery_leftovers(p.dir);
  EXPECT_EQ(names_in(p.dir), (std::vector<std::string>{"PHOTO", "写真チェック結果.txt"}));
  // Shows which of the two folders came back: from the half-built one, P0000001.JPG would hold
  // "half".
  EXPECT_EQ(tree_snapshot(p.dir / "PHOTO"), earlier);

  // Killed before deleting the aside folder: it goes.
  fs::create_directories(aside / "PIC");
  recover_delivery_leftovers(p.dir);
  EXPECT_EQ(names_in(p.dir), (std::vector<std::string>{"PHOTO", "写真チェック結果.txt"}));

  // A run does the same before it starts.
  fs::rename(p.dir / "PHOTO", aside);
  host.statuses.clear();
  // Stopping the run while it copies keeps it from putting in a PHOTO of its own, so the one found
  // afterwards must be the folder brought back from aside.
  host.interrupt = [&host] { return !host.statuses.empty() && host.statuses.back().starts_with("写真をコピー中"); };
  EXPECT_EQ(deliver_photos(p.request(), host).end, End::stopped);
  EXPECT_EQ(names_in(p.dir), (std::vector<std::string>{"PHOTO", "写真チェック結果.txt"}));
  EXPECT_EQ(tree_snapshot(p.dir / "PHOTO"), earlier);
}

TEST(DeliveryJob, APhotoChangedAfterItsCheckFailsTheRunAndTheEarlierDeliveryStays) {
  // Reads the whole photo, lets the caller alter the bytes and writes it back under the same path.
  const auto rewrite = [](const fs::path& photo, const std::function<void(std::string&)>& change) {
    std::string bytes = read_file(photo);
    change(bytes);
    write_file_at(photo, bytes);
  };
  // Each entry defeats a different shortcut: one changed byte keeps the size, appended bytes keep
  // the start of the file, and the cut file still begins as a JPEG. The entries refer to rewrite,
  // so it must outlive this list.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> changes = {
      {"a PNG copied over it", [](const fs::path& photo) { write_file_at(photo, "\x89PNG\r\n\x1a\n not a jpeg"); }},
      {"one byte changed", [&](const fs::path& photo) { rewrite(photo, [](std::string& b) { b[b.size() / 2] ^= 1; }); }},
      {"bytes appended", [&](const fs::path& photo) { rewrite(photo, [](std::string& b) { b += "tail"; }); }},
      {"cut short", [&](const fs::path& photo) { rewrite(photo, [](std::string& b) { b.resize(b.size() / 2); }); }},
  };
  for (const auto& [what, change] : changes) {
    // A fresh project for each change, since the previous round has damaged its own b.JPG.
    SmallProject p;
    DeliveryTestHost host;
    ASSERT_EQ(deliver_photos(p.request(), host).kind, DeliveryReport::Kind::delivered) << what;
    const auto earlier = tree_snapshot(p.dir);
    DeliveryRequest request = p.request();
    // The hook changes the photo once the checks have passed and before the run ends. The
    // init-capture makes an ordinary reference of the structured binding; p and change both
    // outlive the call.
    request.checks_done = [&p, &change = change] { change(p.photos_in_order[1]); };
    const DeliveryReport report = deliver_photos(request, host);
    EXPECT_EQ(report.end, End::failed) << what;
    // The failure names the photo by its path within the project, here index 1.
    EXPECT_EQ(report.failure.text, "確認後に写真が変更されました: 01_基礎/施工状況/掘削/b.JPG") << what;
    EXPECT_EQ(tree_snapshot(p.dir), earlier) << what;
  }
}

// Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a run that
// opened it that way would hang this test.
TEST(DeliveryJob, AFifoUnderAPhotosNameIsAnErrorAndDoesNotBlock) {
  SmallProject p;
  if (!make_fifo(p.project / u8("01_基礎/fifo.jpg"))) GTEST_SKIP() << "no FIFOs on this system";
  DeliveryTestHost host;
  const DeliveryReport report = deliver_photos(p.request(), host);
  EXPECT_EQ(report.kind, DeliveryReport::Kind::refused);
  // ASSERT, because the next line takes findings[0]. The error stands there, ahead of the warning
  // about z.jpg.
  ASSERT_EQ(count_of(report.findings, Severity::error), 1u);
  EXPECT_EQ(finding_line(report.findings[0]), "エラー: 01_基礎/fifo.jpg [写真ファイル] ファイルを読み込めません。");
}

TEST(DeliveryJob, ProjectClassComesFromTheProjectFileAndAWrongOneIsAnError) {
  SmallProject p;
  // The file written by the constructor has no 写真区分, so this is the fallback value.
  EXPECT_EQ(project_data_of(p.project).photo_class, "施工状況写真");
  p.root.write("現場/工事写真台帳情報.txt", R"({"写真区分": "安全管理"})");
  EXPECT_EQ(project_data_of(p.project).photo_class, "安全管理");

  DeliveryRequest request = p.request(true);
  // Set on the request itself, because deliver_photos judges the class it is handed. The short
  // form without 写真 at its end is accepted.
  request.project_data.photo_class = "安全管理";
  DeliveryTestHost host;
  DeliveryReport report = deliver_photos(request, host);
  EXPECT_EQ(report.kind, DeliveryReport::Kind::checked);

  request.project_data.photo_class = "安全";
  report = deliver_photos(request, host);
  EXPECT_EQ(report.kind, DeliveryReport::Kind::refused);
  // The project file still says 安全管理 at this point, yet the message quotes 安全: the value judged
  // came from the request, though the finding names the file.
  EXPECT_EQ(finding_line(report.findings.at(0)),
            "エラー: 工事写真台帳情報.txt [写真区分] 「安全」は写真区分の値ではありません。");
}

TEST(DeliveryJob, DefaultDirLiesBesideTheProjectAndOneInsideItIsRecognised) {
  // An absolute path, in the form the program holds paths in.
  EXPECT_EQ(default_delivery_dir(u8("/a/現場")), absolute_path(u8("/a/現場_電子納品")));
  // With a trailing slash the path's last component is empty, so adding the suffix to it directly
  // would put DIR inside the project.
  EXPECT_EQ(default_delivery_dir(u8("/a/現場/")), absolute_path(u8("/a/現場_電子納品")));
  TempDir root;
  const fs::path project = root.mkdir("P");
  // The project folder counts as lying in itself, so DIR cannot be the project.
  EXPECT_TRUE(lies_in_project(project, project));
  EXPECT_TRUE(lies_in_project(project / "out", project));
  // Resolves to P/b, which is still inside.
  EXPECT_TRUE(lies_in_project(project / u8("a/../b"), project));
  // This path and PX begin with the same text as P, so the comparison must go by whole path
  // components and not by characters.
  EXPECT_FALSE(lies_in_project(root.path() / "P_電子納品", project));
  EXPECT_FALSE(lies_in_project(root.path() / "PX", project));
  EXPECT_FALSE(lies_in_project(root.path(), project));
}

TEST(DeliveryJob, ABuildThatIsNotWhatTheRunWroteFailsBeforeTheSwapAndTheEarlierDeliveryStays) {
  struct Case {
    const char* what;
    // Receives the newly built PHOTO folder, with the new report beside it in the parent folder. A
    // plain function pointer is enough because none of the lambdas captures anything.
    void (*change)(const fs::path& photo);
    // Compared as a beginning, since the message about the size of PHOTO.XML goes on after the
    // bracket. With several faults the first is named and the rest counted: four missing copies
    // give P0000001.JPG and "ほか 3 件".
    const char* failure;
  };
  for (const Case& c : std::vector<Case>{
           {"PIC emptied", [](const fs::path& photo) { for (const auto& e : fs::directory_iterator(photo / "PIC")) fs::remove(e.path()); },
            "納品データを確認できませんでした: PHOTO/PIC/P0000001.JPG がありません ほか 3 件"},
           {"PIC removed", [](const fs::path& photo) { fs::remove_all(photo / "PIC"); },
            "納品データを確認できませんでした: PHOTO/PIC がありません"},
           {"a copy's byte changed", [](const fs::path& photo) {
              // Flipping one bit leaves the size as it was, so the fault shows only when the
              // content is compared.
              std::string bytes = read_file(photo / u8("PIC/P0000002.JPG"));
              bytes[bytes.size() / 2] ^= 1;
              write_file_at(photo / u8("PIC/P0000002.JPG"), bytes);
            },
            "納品データを確認できませんでした: PHOTO/PIC/P0000002.JPG の内容が書き込んだものと違います"},
           {"a copy's time changed", [](const fs::path& photo) {
              // The bytes stay right; a copy must also carry its source's modification time.
              fs::last_write_time(photo / u8("PIC/P0000004.JPG"), fs::file_time_type::clock::now());
            },
            "納品データを確認できませんでした: PHOTO/PIC/P0000004.JPG の更新日時が元のファイルと違います"},
           {"PHOTO.XML cut short", [](const fs::path& photo) { fs::resize_file(photo / "PHOTO.XML", 10); },
            "納品データを確認できませんでした: PHOTO/PHOTO.XML の大きさが書き込んだものと違います（"},
           {"the report gone", [](const fs::path& photo) { fs::remove(photo.parent_path() / u8("写真チェック結果.txt")); },
            "納品データを確認できませんでした: 写真チェック結果.txt がありません"},
#ifndef _WIN32  // Wine makes no symbolic links
           {"a copy made a link", [](const fs::path& photo) {
              // The link leads to the very bytes that were written, so a check that followed it
              // would find the content right. The entry itself has to be a regular file.
              fs::rename(photo / u8("PIC/P0000003.JPG"), photo.parent_path() / "moved.JPG");
              fs::create_symlink(photo.parent_path() / "moved.JPG", photo / "PIC/P0000003.JPG");
            },
            "納品データを確認できませんでした: PHOTO/PIC/P0000003.JPG は通常のファイルではありません ほか 1 件"},
#endif
           {"a file added", [](const fs::path& photo) { write_file_at(photo / u8("PIC/P0000009.JPG"), "not written"); },
            "納品データを確認できませんでした: PHOTO/PIC/P0000009.JPG は書き込んでいないものです"},
       }) {
    SmallProject p;
    DeliveryTestHost host;
    ASSERT_EQ(deliver_photos(p.request(), host).kind, DeliveryReport::Kind::delivered) << c.what;
    const auto earlier = tree_snapshot(p.dir);
    DeliveryRequest request = p.request();
    // Called when the build is complete but not yet swapped in, the last point at which a fault
    // can still leave the earlier delivery alone.
    request.built = c.change;
    const DeliveryReport report = deliver_photos(request, host);
    EXPECT_EQ(report.end, End::failed) << c.what;
    EXPECT_TRUE(report.failure.text.starts_with(c.failure)) << c.what << ": " << report.failure.text;
    EXPECT_EQ(tree_snapshot(p.dir), earlier) << c.what;
  }
}
