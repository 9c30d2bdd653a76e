// The delivery folder against careless and unlucky set-ups: a DIR that overlaps the project, a
// DIR whose entries cannot be replaced, a second run into the same DIR, and names of our
// leftovers' shape that are not ours.
#include "delivery/delivery_swap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "delivery/delivery_folder.h"
#include "delivery/delivery_job.h"
#include "platform/folder_lock.h"
#include "platform/path_text.h"
#include "support/delivery_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Sets just the two paths. Project data and period stay at their defaults, which do not keep a run
// from delivering.
DeliveryRequest request_for(const fs::path& project, const fs::path& dir) {
  DeliveryRequest r;
  r.project = project;
  r.dir = dir;
  return r;
}

// Two photos, hence the two copies expected in PIC below. The path is returned so that a test can
// create and name the project in one step.
fs::path make_project(const fs::path& project) {
  make_delivery_photo(project / u8("01_基礎/a.jpg"), shaded(1));
  make_delivery_photo(project / u8("01_基礎/b.jpg"), shaded(2));
  return project;
}

// A std::string, so that it fits into the expected listings. At namespace scope it can be used in
// a lambda without a capture, which the plant function pointers below depend on.
const std::string report_name = check_report_name;

}  // namespace

TEST(DeliverySwap, ADirThatOverlapsTheProjectIsRefusedBeforeAnythingIsTouched) {
  struct Case {
    const char* project;  // below the temporary root
    const char* dir;
  };
  // The first five put the project under a name that a run replaces, recovers or deletes in DIR;
  // the last two would make the delivery write into the project.
  for (const Case& c : std::vector<Case>{
           {"t1/PHOTO", "t1"},                              // the project is DIR/PHOTO
           {"t2/PHOTO/現場A", "t2"},                        // below it
           {"t3/写真チェック結果.txt", "t3"},               // a folder under the report's name
           {"t4/PHOTO.building-0123456789ab", "t4"},        // a name of a run's work folder
           {"t5/PHOTO.earlier-0123456789ab/現場", "t5"},    // an earlier version's aside folder
           {"t6/現場", "t6/現場"},                          // DIR is the project
           {"t7/現場", "t7/現場/納品"},                     // DIR inside it
       }) {
    TempDir root;
    const fs::path project = make_project(root.path() / u8(c.project));
    const fs::path dir = root.path() / u8(c.dir);
    // Taken from the temporary root, so it covers the project, DIR and everything beside them, and
    // would also show a DIR newly created by the run.
    const auto before = tree_snapshot(root.path());
    DeliveryTestHost host;
    const DeliveryReport report = deliver_photos(request_for(project, dir), host);
    EXPECT_EQ(report.kind, DeliveryReport::Kind::overlapping) << c.project;
    EXPECT_EQ(report.failure.text, "電子納品の出力先が工事名称フォルダと重なっています: " + dir.string()) << c.project;
    EXPECT_EQ(tree_snapshot(root.path()), before) << c.project;
  }

  // DIR/PHOTO a link into the project.
  TempDir root;
  const fs::path project = make_project(root.path() / u8("現場"));
  fs::create_directories(root.path() / "out");
  // As written, out/PHOTO and 現場 have nothing in common. The overlap appears only when the link is
  // resolved, and replacing PHOTO could then reach the project's photos.
  fs::create_directory_symlink(project, root.path() / u8("out/PHOTO"));
  DeliveryTestHost host;
  EXPECT_EQ(deliver_photos(request_for(project, root.path() / "out"), host).kind, DeliveryReport::Kind::overlapping);
  EXPECT_TRUE(fs::exists(project / u8("01_基礎/a.jpg")));
}

TEST(DeliverySwap, NamesOfOurLeftoversShapeThatAreNotOursAreLeftAlone) {
  TempDir root;
  const fs::path dir = root.path() / "out";
  // A project whose name only begins like a work folder, and a user's folder beside it.
  const fs::path project = make_project(dir / "PHOTO.building-2024");
  write_file_at(dir / u8("PHOTO.earlier-mine/memo.txt"), "mine");
  // Twelve hex digits, but with capital A and B, so the match has to be case-sensitive.
  write_file_at(dir / u8("PHOTO.building-0123456789AB/memo.txt"), "capital letters are not ours");
  const auto project_before = tree_snapshot(project);
  DeliveryTestHost host;
  const DeliveryReport report = deliver_photos(request_for(project, dir), host);
  ASSERT_EQ(report.kind, DeliveryReport::Kind::delivered) << report.failure.text;
  EXPECT_EQ(tree_snapshot(project), project_before);
  EXPECT_EQ(read_file(dir / u8("PHOTO.earlier-mine/memo.txt")), "mine");
  EXPECT_TRUE(fs::exists(dir / u8("PHOTO.building-0123456789AB/memo.txt")));
  EXPECT_EQ(names_in(dir / u8("PHOTO/PIC")).size(), 2u);
}

TEST(DeliverySwap, ATargetThatCannotBeReplacedStopsTheRunBeforeAnyMove) {
  struct Case {
    // The name goes into the failure output, plant prepares DIR, and failure is the exact text
    // expected.
    const char* name;
    void (*plant)(const fs::path& dir);
    const char* failure;
  };
  // The report must not be a folder and PHOTO must be a real one. The link is refused even though
  // it leads to a folder within DIR.
  for (const Case& c : std::vector<Case>{
           {"report folder", [](const fs::path& dir) { fs::create_directories(dir / u8(report_name) / "x"); },
            "納品先の「写真チェック結果.txt」を置き換えられません: フォルダです"},
           {"PHOTO file", [](const fs::path& dir) { write_file_at(dir / "PHOTO", "a file"); },
            "納品先の「PHOTO」を置き換えられません: フォルダではありません"},
           {"PHOTO link", [](const fs::path& dir) { fs::create_directory_symlink(dir / "elsewhere", dir / "PHOTO"); },
            "納品先の「PHOTO」を置き換えられません: シンボリックリンクです"},
       }) {
    TempDir root;
    const fs::path project = make_project(root.path() / u8("現場"));
    const fs::path dir = root.path() / "out";
    // Made before plant so that the link has an existing target, and made inside DIR so that the
    // snapshot covers it.
    fs::create_directories(dir / "elsewhere");
    c.plant(dir);
    const auto before = tree_snapshot(dir);
    DeliveryTestHost host;
    const DeliveryReport report = deliver_photos(request_for(project, dir), host);
    EXPECT_EQ(report.end, End::failed) << c.name;
    EXPECT_EQ(report.failure.text, c.failure) << c.name;
    // Equality also shows that the refused run left no work folder in DIR.
    EXPECT_EQ(tree_snapshot(dir), before) << c.name;
  }
}

TEST(DeliverySwap, ASecondRunIntoALockedDirFailsAtOnceAndLeavesTheFirstsWork) {
  TempDir root;
  const fs::path project = make_project(root.path() / u8("現場"));
  const fs::path dir = root.path() / "out";
  DeliveryTestHost host;
  // Delivers once so that DIR exists and can be locked.
  ASSERT_EQ(deliver_photos(request_for(project, dir), host).kind, DeliveryReport::Kind::delivered);
  // The first run's live work folder, of exactly our shape.
  write_file_at(dir / u8("PHOTO.building-00112233aabb/PHOTO/PIC/P0000001.JPG"), "in the making");
  const auto before = tree_snapshot(dir);

  // The test itself plays the first run, so the lock has to exclude a second holder within the
  // same process too.
  std::optional<FolderLock> first = FolderLock::try_lock(dir);
  ASSERT_TRUE(first);
  // Drops the statuses of the finished run; otherwise the check for an empty list below would say
  // nothing about the second one.
  host.statuses.clear();
  const DeliveryReport second = deliver_photos(request_for(project, dir), host);
  EXPECT_EQ(second.end, End::failed);
  EXPECT_EQ(second.failure.text, "同じ納品先で別の電子納品が実行中です: " + dir.string());
  EXPECT_TRUE(host.statuses.empty());  // not a single photo looked at
  EXPECT_EQ(tree_snapshot(dir), before);

  // With the lock released the same folder is a dead run's leftover, and the next run removes it:
  // the listing below holds just PHOTO and the report.
  first.reset();
  EXPECT_EQ(deliver_photos(request_for(project, dir), host).kind, DeliveryReport::Kind::delivered);
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"PHOTO", report_name}));
}

TEST(DeliverySwap, FilesThatNoDeliveryWritesInPhotoStopTheRunAndTheCheck) {
  TempDir root;
  const fs::path project = make_project(root.path() / u8("現場"));
  const fs::path dir = root.path() / "out";
  DeliveryTestHost host;
  ASSERT_EQ(deliver_photos(request_for(project, dir), host).kind, DeliveryReport::Kind::delivered);
  // This file and D0000001.TIF have names of the delivery's form and so do not appear in the
  // message, although no run wrote them. The other four break the form by name, by extension or by
  // folder.
  write_file_at(dir / u8("PHOTO/PIC/P0000009.JPG"), "our form: replaced with PHOTO");
  write_file_at(dir / u8("PHOTO/DRA/D0000001.TIF"), "our form");
  write_file_at(dir / u8("PHOTO/メモ.txt"), "mine");
  write_file_at(dir / u8("PHOTO/PIC/extra.jpg"), "mine");
  write_file_at(dir / u8("PHOTO/DRA/D0000002.PNG"), "mine");
  write_file_at(dir / u8("PHOTO/old/PHOTO.XML"), "mine");
  const auto before = tree_snapshot(dir);
  // Paths are given relative to PHOTO. An unknown folder is named once as "old" and its content is
  // not listed, even though the file in it is called PHOTO.XML.
  const std::string text =
      "PHOTO に、このプログラムが作成していないファイルがあります: DRA/D0000002.PNG、PIC/extra.jpg、old、メモ.txt。"
      "移動してから実行してください。";

  const DeliveryReport run = deliver_photos(request_for(project, dir), host);
  EXPECT_EQ(run.end, End::failed);
  EXPECT_EQ(run.failure.text, text);
  EXPECT_EQ(tree_snapshot(dir), before);

  DeliveryRequest check = request_for(project, dir);
  check.check_only = true;
  const DeliveryReport checked = deliver_photos(check, host);
  // A check meets the same obstacle as a finding, placed first, where a real run ends as failed
  // with the text in failure.
  EXPECT_EQ(checked.kind, DeliveryReport::Kind::refused);
  ASSERT_FALSE(checked.findings.empty());
  EXPECT_EQ(checked.findings[0].text, text);
}

TEST(DeliverySwap, APlantedWorkFolderWithLinksOutOfDirChangesNothingOutsideDir) {
  // Twelve lowercase hex digits after the prefix, so recovery takes the planted folder for a run's
  // own and looks into it.
  const std::string work = std::string(delivery_work_prefix) + "0123456789ab";
  struct Case {
    const char* name;
    void (*plant)(const fs::path& work, const fs::path& elsewhere);
    // The paths that recovery must leave in place and return, compared as a complete list.
    std::vector<std::string> left;  // below DIR
  };
  for (const Case& c : std::vector<Case>{
           {"the earlier entries' folder a link",  // the state says the swap may begin
            [](const fs::path& w, const fs::path& elsewhere) {
              // This state tells recovery that the build was finished, so it has a reason to go on
              // with the swap and move entries through the planted links.
              write_file_at(w / "state", "complete\n");
              fs::create_directories(w / u8("PHOTO/PIC"));
              fs::create_directory_symlink(elsewhere, w / "earlier");
            },
            {work + "/earlier"}},
           {"the new PHOTO a link", [](const fs::path& w, const fs::path& elsewhere) {
              write_file_at(w / "state", "complete\n");
              fs::create_directory_symlink(elsewhere, w / "PHOTO");
            },
            {work + "/PHOTO"}},
           {"the work folder a link", [](const fs::path& w, const fs::path& elsewhere) {
              // The state file is put into the link's target, so it is readable through the work
              // folder's name although that folder is itself a link.
              write_file_at(elsewhere / "state", "complete\n");
              fs::create_directory_symlink(elsewhere, w);
            },
            {work}},
           {"a link deep in a half-built PHOTO, and a file of no form", [](const fs::path& w, const fs::path& elsewhere) {
              // No state file here, so this is a build that was cut off. Its PHOTO is deleted
              // along with the link in it, but the link's target is not entered; memo.txt is of no
              // known form and stays.
              fs::create_directories(w / u8("PHOTO/PIC"));
              fs::create_directory_symlink(elsewhere, w / u8("PHOTO/PIC/inner"));
              write_file_at(w / "memo.txt", "mine");
            },
            {work + "/memo.txt"}},
       }) {
    TempDir root;
    const fs::path project = make_project(root.path() / u8("現場"));
    const fs::path dir = root.path() / "out";
    DeliveryTestHost host;
    ASSERT_EQ(deliver_photos(request_for(project, dir), host).kind, DeliveryReport::Kind::delivered) << c.name;
    const fs::path elsewhere = root.path() / "elsewhere";
    write_file_at(elsewhere / "keep.txt", "not the delivery's");
    c.plant(dir / work, elsewhere);
    // Taken after planting, because one case writes its state file into elsewhere itself.
    const auto outside = tree_snapshot(elsewhere);
    const auto earlier = tree_snapshot(dir / "PHOTO");

    // The recovery alone: DIR keeps its delivery and the unknown entries are named.
    std::vector<std::string> left;
    // Made relative lexically, without consulting the file system, so that a returned path which
    // is a link is not resolved to its target.
    for (const fs::path& path : recover_delivery_leftovers(dir)) left.push_back(utf8_of(path.lexically_relative(dir)));
    EXPECT_EQ(left, c.left) << c.name;
    EXPECT_EQ(tree_snapshot(elsewhere), outside) << c.name;
    // Even with the state saying complete, the planted PHOTO has not taken the place of the
    // delivered one.
    EXPECT_EQ(tree_snapshot(dir / "PHOTO"), earlier) << c.name;

    // A run names them and goes on.
    host.statuses.clear();
    EXPECT_EQ(deliver_photos(request_for(project, dir), host).kind, DeliveryReport::Kind::delivered) << c.name;
    // The unknown entries are reported as the very first status, before the run's own, and do not
    // stop it.
    EXPECT_EQ(host.statuses.at(0),
              "作業フォルダに不明なものがあるため、そのままにしました: " + (dir / c.left.front()).string())
        << c.name;
    EXPECT_EQ(tree_snapshot(elsewhere), outside) << c.name;
    EXPECT_EQ(names_in(dir / u8("PHOTO/PIC")).size(), 2u) << c.name;
  }
}
