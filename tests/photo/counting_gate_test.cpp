// The gate around a photo's heaviest step: never more inside than its places, and everyone
// passes in the end.
#include "photo/counting_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(CountingGate, NoMoreInsideThanItsPlacesAndEveryonePasses) {
  for (const unsigned places : {0u, 1u, 3u}) {
    CountingGate gate(places);
    std::atomic<int> inside = 0, most = 0, passed = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < 20; ++i) {
          const CountingGate::Pass pass(&gate);
          const int now = ++inside;
          int seen = most.load();
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          --inside;
          ++passed;
        }
      });
    for (std::thread& t : threads) t.join();
    EXPECT_LE(most.load(), static_cast<int>(std::max(places, 1u))) << places;
    EXPECT_EQ(passed.load(), 160) << places;
  }
  // No gate holds nothing back.
  const CountingGate::Pass free_pass(nullptr);
}
