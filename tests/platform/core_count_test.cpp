// The core count and the count a test forces.
#include "platform/core_count.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/scoped_env.h"

// Checks that core_count() gives the hardware's count, raised to at least 1 because
// hardware_concurrency() may return 0, unless a plain number from 1 to 4096 is forced; "4097",
// "2x" or empty text changes nothing.
TEST(CoreCount, TheSystemsCountUnlessAValidCountIsForced) {
  const unsigned reported = std::max(1u, std::thread::hardware_concurrency());
  EXPECT_EQ(core_count(), reported);
  const struct {
    const char* forced;
    unsigned count;
  } cases[] = {{"64", 64}, {"2", 2}, {"1", 1}, {"4096", 4096}, {"0", reported}, {"4097", reported},
               {"-2", reported}, {"2x", reported}, {"", reported}};
  for (const auto& c : cases) {
    ScopedEnv env(test_cores_variable, c.forced);
    EXPECT_EQ(core_count(), c.count) << c.forced;
  }
}
