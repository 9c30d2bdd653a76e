// The memory budget: the texts that name one, and the workers it holds.
#include "host/memory_budget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "support/scoped_env.h"

namespace {

constexpr std::uint64_t mb = 1ull << 20;

}  // namespace

TEST(MemoryBudget, OnlyDigitsWithinTheLimitsNameABudget) {
  const struct {
    const char* text;
    std::optional<unsigned> mb;
  } cases[] = {
      {"150", 150u},       {"32", 32u},    {"1048576", 1048576u}, {"0150", 150u}, {"31", std::nullopt},
      {"0", std::nullopt}, {"", std::nullopt}, {"1048577", std::nullopt}, {"99999999", std::nullopt},
      {"-5", std::nullopt}, {"64MB", std::nullopt}, {" 64", std::nullopt}, {"１５０", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(memory_mb_of_text(c.text), c.mb) << c.text;
}

TEST(MemoryBudget, TheEnvironmentGivesTheBudgetOrTheDefaultAndABadValueIsTold) {
  EXPECT_EQ(memory_mb_of_environment(), default_memory_mb);
  {
    ScopedEnv env(memory_mb_variable, "80");
    EXPECT_EQ(memory_mb_of_environment(), 80u);
  }
  ScopedEnv env(memory_mb_variable, "たくさん");
  try {
    memory_mb_of_environment();
    ADD_FAILURE() << "no failure";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 "環境変数 PHOTO_LEDGER_MEMORY_MB には 32 から 1048576 までの整数（メガバイト）を指定してください: たくさん");
  }
}

TEST(MemoryBudget, AsManyWorkersAsTheBudgetHoldsAtMostOnePerCoreAndItem) {
  // 30 MB fixed; a worker with its two waiting results takes 10 MB.
  const WorkShare share{30 * mb, 8 * mb, 1 * mb};
  const struct {
    unsigned budget_mb, cores;
    std::size_t items;
    unsigned workers;
  } cases[] = {
      {150, 64, 1000, 12},  // the budget decides on a big machine
      {150, 15, 1000, 12},
      {150, 2, 1000, 2},    // the cores on a small one
      {150, 64, 5, 5},      // and the items on a small project
      {39, 64, 1000, 1},    // too little for one worker beside the rest: one at a time
      {30, 64, 1000, 1},
      {40, 64, 1000, 1},    // exactly one
      {49, 64, 1000, 1},
      {50, 64, 1000, 2},
      {150, 1, 0, 1},       // nothing to do still makes one
      {1u << 20, 4096, 1u << 30, 4096},
  };
  for (const auto& c : cases) {
    const WorkerPlan plan = plan_workers(c.budget_mb, share, c.cores, c.items);
    EXPECT_EQ(plan.workers, c.workers) << c.budget_mb << " MB, " << c.cores << " cores, " << c.items << " items";
    EXPECT_EQ(plan.window, results_per_worker * plan.workers);
  }
}

TEST(MemoryBudget, OneBoardIsSetAsideFirstAndWhatTheWorkersLeaveHoldsMore) {
  // 30 MB fixed; a worker with its two waiting results takes 6 MB, a board 5 MB more.
  const WorkShare share{30 * mb, 4 * mb, 1 * mb, 5 * mb};
  const struct {
    unsigned budget_mb, cores;
    std::size_t items;
    unsigned workers, boards;
  } cases[] = {
      {150, 64, 1000, 19, 1},  // the workers take the budget: one board at a time
      {150, 15, 1000, 15, 6},  // 25 MB left by 15 workers hold five boards more
      {150, 2, 1000, 2, 2},    // never more boards than workers
      {150, 15, 3, 3, 3},
      {35, 64, 1000, 1, 1},    // a budget too small for a board beside the rest still draws one
      {32, 64, 1000, 1, 1},
      {47, 64, 1000, 2, 1},    // 35 + 2 x 6: a second worker before a second board
      {52, 64, 1000, 2, 2},
  };
  for (const auto& c : cases) {
    const WorkerPlan plan = plan_workers(c.budget_mb, share, c.cores, c.items);
    EXPECT_EQ(plan.workers, c.workers) << c.budget_mb << " MB, " << c.cores << " cores, " << c.items << " items";
    EXPECT_EQ(plan.boards, c.boards) << c.budget_mb << " MB, " << c.cores << " cores, " << c.items << " items";
  }
  // Work without a heaviest step lets every worker at it.
  EXPECT_EQ(plan_workers(150, WorkShare{30 * mb, 8 * mb, 1 * mb}, 64, 1000).boards, 12u);
}
