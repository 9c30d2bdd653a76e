// The memory budget on the command line: a create run and a delivery on a machine of 64 cores
// stay within it, and a value that names no budget is a usage error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/delivery_fixtures.h"
#include "support/run_cli.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Photos big enough that each worker's buffers weigh (3 million pixels, scaled to the ledger's
// width), distinct as a delivery needs them, in three work types.
struct BigPhotoProject {
  TempDir root;
  fs::path project = root.path() / u8("容量工事");

  BigPhotoProject() {
    const char* types[] = {"01_準備工/着手前", "02_基礎工/施工状況", "03_舗装工/完成"};
    for (int i = 0; i < 30; ++i) {
      DeliveryPhotoSpec spec = shaded(i + 1);
      spec.width = 2000;
      spec.height = 1500;
      make_delivery_photo(project / u8(types[i % 3]) / ("p" + std::to_string(100 + i) + ".jpg"), spec);
    }
    root.write("容量工事/工事写真台帳情報.txt",
               R"({"工事箇所": "本町1丁目地内", "工期": "令和6年4月1日～令和6年9月30日", "写真区分": "その他"})");
  }
};

constexpr long budget_mb = 64;

}  // namespace

TEST(MemoryBudgetCli, CreateRunAndDeliveryOnSixtyFourCoresStayWithinTheBudget) {
  BigPhotoProject p;
  const ScopedEnv cores("PHOTO_LEDGER_TEST_CORES", "64");
  const std::string budget = std::to_string(budget_mb);

  const MeasuredRun built = run_cli_measured({"build", p.project.string(), "--memory-mb", budget});
  ASSERT_EQ(built.exit_code, 0) << built.out;
  EXPECT_LT(built.peak_rss_kb, budget_mb * 1024) << built.peak_rss_kb << " kB";
  // A worker per core would not fit: the fixture is one where the budget decides.
  const MeasuredRun unbounded = run_cli_measured({"build", p.project.string(), "--memory-mb", "100000"});
  ASSERT_EQ(unbounded.exit_code, 0) << unbounded.out;
  EXPECT_GT(unbounded.peak_rss_kb, budget_mb * 1024) << unbounded.peak_rss_kb << " kB";

  const ScopedEnv env("PHOTO_LEDGER_MEMORY_MB", budget);  // the environment gives it too
  const MeasuredRun delivered =
      run_cli_measured({"deliver", p.project.string(), "--out", (p.root.path() / "納品").string()});
  ASSERT_EQ(delivered.exit_code, 0) << delivered.out;
  EXPECT_LT(delivered.peak_rss_kb, budget_mb * 1024) << delivered.peak_rss_kb << " kB";
  int copies = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(p.root.path() / "納品/PHOTO/PIC"))
    copies += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(copies, 30);
}

TEST(MemoryBudgetCli, AValueThatNamesNoBudgetIsAUsageErrorOfBuildAndDeliver) {
  BigPhotoProject p;
  const std::string option_text = "--memory-mb には 32 から 1048576 までの整数（メガバイト）を指定してください: ";
  const std::string env_text =
      "環境変数 PHOTO_LEDGER_MEMORY_MB には 32 から 1048576 までの整数（メガバイト）を指定してください: ";
  for (const char* verb : {"build", "deliver"}) {
    for (const char* value : {"0", "31", "1048577", "64MB", "-1", ""}) {
      const CliResult r = run_cli({verb, p.project.string(), "--memory-mb", value});
      EXPECT_EQ(r.exit_code, 2) << verb << " " << value;
      EXPECT_EQ(r.err, option_text + value + "\n") << verb << " " << value;
    }
    const ScopedEnv env("PHOTO_LEDGER_MEMORY_MB", "たくさん");
    const CliResult r = run_cli({verb, p.project.string()});
    EXPECT_EQ(r.exit_code, 2) << verb;
    EXPECT_EQ(r.err, env_text + "たくさん\n") << verb;
  }
  EXPECT_FALSE(fs::exists(p.project / u8("工事写真台帳(容量工事).pdf")));
  EXPECT_FALSE(fs::exists(p.root.path() / u8("容量工事_電子納品")));

  // The option wins over the environment.
  const ScopedEnv env("PHOTO_LEDGER_MEMORY_MB", "たくさん");
  const CliResult built = run_cli({"build", p.project.string(), "--memory-mb", "200"});
  EXPECT_EQ(built.exit_code, 0) << built.err;
  const CliResult checked = run_cli({"deliver", p.project.string(), "--memory-mb", "200", "--check"});
  EXPECT_EQ(checked.exit_code, 0) << checked.err;
}
