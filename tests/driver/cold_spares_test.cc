// ColdSpares against a plain queue of what was kept: spares come back oldest first and only
// once as many as the reader waits for (at most the room) are kept, never more than the room
// are held, and none is lost or handed back twice, whatever the order of keeping and taking.
#include "driver/cold_spares.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>

namespace mrnx::driver {
namespace {

TEST(ColdSpares, HandsBackTheOldestOnceEnoughWait) {
  ColdSpares<std::unique_ptr<int>> spares(4);
  // Spares are kept up to the room.
  for (int i = 0; i < 6; ++i) {
    auto spare = std::make_unique<int>(i);
    EXPECT_EQ(spares.keep(spare), i < 4);
    EXPECT_EQ(spare == nullptr, i < 4);  // a spare not kept stays with the caller
  }
  EXPECT_EQ(*spares.take(5), 0);       // the wait is held to the room: four are enough
  EXPECT_EQ(spares.take(4), nullptr);  // three kept, four waited for
  EXPECT_EQ(spares.size(), 3u);
  // A shorter wait hands back at once, oldest first.
  EXPECT_EQ(*spares.take(1), 1);
  EXPECT_EQ(*spares.take(1), 2);
  EXPECT_EQ(*spares.take(1), 3);
  EXPECT_EQ(spares.take(1), nullptr);
  // Without workers the wait is one: the spare just kept comes straight back.
  ColdSpares<std::unique_ptr<int>> inLine(coldSpareCount(0));
  auto spare = std::make_unique<int>(7);
  EXPECT_TRUE(inLine.keep(spare));
  EXPECT_EQ(*inLine.take(coldSpareCount(0)), 7);
}

TEST(ColdSpares, MatchesAQueueUnderRandomUse) {
  std::mt19937 random(11);
  for (int round = 0; round < 50; ++round) {
    const std::size_t room = 1 + random() % 12;
    ColdSpares<std::unique_ptr<int>> spares(room);
    std::deque<int> expected;
    int next = 0;
    for (int step = 0; step < 400; ++step) {
      if (random() % 2 == 0) {
        auto spare = std::make_unique<int>(next);
        const bool kept = spares.keep(spare);
        EXPECT_EQ(kept, expected.size() < room);
        if (kept) expected.push_back(next);
        ++next;
      } else {
        const std::size_t asked = 1 + random() % (room + 3);  // beyond the room too
        const std::unique_ptr<int> taken = spares.take(asked);
        const std::size_t wait = std::min(asked, room);
        if (expected.size() >= wait && !expected.empty()) {
          ASSERT_NE(taken, nullptr);
          EXPECT_EQ(*taken, expected.front());
          expected.pop_front();
        } else {
          EXPECT_EQ(taken, nullptr);
        }
      }
      ASSERT_EQ(spares.size(), expected.size());
      ASSERT_LE(spares.size(), room);
    }
  }
}

}  // namespace
}  // namespace mrnx::driver
