// "deliver" killed at every step of replacing the earlier delivery, and on a full disk: after
// the next run's start DIR holds the earlier PHOTO with the earlier report or the new PHOTO with
// the new report, never a mix, and no work folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/delivery_fixtures.h"
#include "support/run_cli.h"
#include "support/scoped_env.h"
#include "platform/path_text.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"

namespace fs = std::filesystem;

namespace {

// A project delivered once with three photos, then grown to five.
struct DeliveredProject {
  TempDir root;
  fs::path project = root.path() / u8("現場");
  fs::path dir = root.path() / u8("現場_電子納品");

  DeliveredProject() {
    for (int i = 1; i <= 3; ++i) add_photo(i);
    EXPECT_EQ(run_cli({"deliver", project.string()}).exit_code, 0);
    for (int i = 4; i <= 5; ++i) add_photo(i);
  }
  void add_photo(int i) {
    make_delivery_photo(project / u8("01_基礎") / ("p" + std::to_string(i) + ".jpg"), shaded(i));
  }
  // A photo without a shoot date: the next run refuses the delivery after its recovery.
  void add_refused_photo() {
    DeliveryPhotoSpec spec = shaded(99);
    spec.date_time_original.clear();
    make_delivery_photo(project / u8("01_基礎/undated.jpg"), spec);
  }
};

std::size_t reported_photo_count(const fs::path& report) {
  std::smatch m;
  const std::string text = read_file(report);
  if (!std::regex_search(text, m, std::regex("写真 ([0-9]+) 枚"))) return 0;
  return std::stoul(m[1]);
}

// The delivery DIR holds, as a photo count that its three parts agree on; 0 when they differ.
std::size_t whole_delivery(const fs::path& dir) {
  const std::size_t in_report = reported_photo_count(dir / u8("写真チェック結果.txt"));
  const std::size_t in_xml = read_xml_leaves(dir / "PHOTO/PHOTO.XML").photos.size();
  const std::size_t in_pic = names_in(dir / "PHOTO/PIC").size();
  return in_report == in_xml && in_xml == in_pic ? in_xml : 0;
}

}  // namespace

TEST(DeliverKill, AKillAtAnyStepIsPutRightByTheNextRunEvenWhenItRefuses) {
  struct Case {
    std::vector<const char*> kills;  // one killed run each, in turn
    std::size_t photos_after;        // 3: the earlier delivery; 5: the new one
  };
  for (const Case& c : std::vector<Case>{
           {{"built"}, 3},
           {{"complete"}, 5},
           {{"earlier-photo-aside"}, 5},
           {{"earlier-report-aside"}, 5},
           {{"new-photo-in"}, 5},
           {{"new-report-in"}, 5},
           {{"swapped"}, 5},
           // The next run is killed too while it finishes the first one's swap.
           {{"earlier-photo-aside", "new-photo-in"}, 5},
           {{"new-photo-in", "new-report-in"}, 5},
           {{"swapped", "leftover-removed"}, 5},
       }) {
    DeliveredProject p;
    for (const char* kill : c.kills) {
      const ScopedEnv at("PHOTO_LEDGER_TEST_KILL_AT", kill);
      EXPECT_EQ(run_cli({"deliver", p.project.string()}).exit_code, 137) << kill;
    }
    p.add_refused_photo();
    const CliResult refused = run_cli({"deliver", p.project.string()});
    EXPECT_EQ(refused.exit_code, 1) << c.kills[0] << refused.err;
    EXPECT_EQ(names_in(p.dir), (std::vector<std::string>{"PHOTO", "写真チェック結果.txt"})) << c.kills[0];
    EXPECT_EQ(whole_delivery(p.dir), c.photos_after) << c.kills[0];
  }
}

TEST(DeliverKill, AFullDiskNamesTheFileInTheDeliveryAndKeepsTheEarlierOne) {
  DeliveredProject p;
  const auto earlier = tree_snapshot(p.dir);
  for (const char* after_bytes : {"0", "30000"}) {  // the first photo's copy, or a later one
    const ScopedEnv full("PHOTO_LEDGER_TEST_WRITE_FAILS_AFTER", after_bytes);
    const CliResult r = run_cli({"deliver", p.project.string()});
    EXPECT_EQ(r.exit_code, 1) << after_bytes;
    EXPECT_NE(r.err.find("納品先に書き込めません（空き容量が足りません）: " + utf8_of(p.dir / "PHOTO.building-")),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find(p.project.string() + "/"), std::string::npos) << r.err;  // the source is not blamed
    EXPECT_EQ(tree_snapshot(p.dir), earlier) << after_bytes;
  }
}
