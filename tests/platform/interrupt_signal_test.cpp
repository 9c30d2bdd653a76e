// The interrupt key and the request to end become a flag while a catcher lives.
#include "platform/interrupt_signal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <utility>

TEST(InterruptCatcher, SignalRaisesTheFlagInsteadOfEndingTheProcess) {
  for (auto [signal_number, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    {
      InterruptCatcher catcher;
      EXPECT_FALSE(InterruptCatcher::raised());
      EXPECT_EQ(InterruptCatcher::exit_status(), 0);
      std::raise(signal_number);
      EXPECT_TRUE(InterruptCatcher::raised());
      EXPECT_EQ(InterruptCatcher::exit_status(), status);
    }
    InterruptCatcher again;  // a new catcher starts with the flag down
    EXPECT_FALSE(InterruptCatcher::raised());
  }
}
