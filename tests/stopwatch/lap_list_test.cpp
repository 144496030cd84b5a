#include "stopwatch/lap_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/fake_tick.h"

namespace kavro {
namespace {

TEST(LapListTest, RecordsTotalsWhileTheWatchRunsAndLapTimesBetweenThem) {
    FakeTick tick(500);
    StopWatch watch(tick);
    LapList laps(watch);
    EXPECT_FALSE(laps.lap()) << "a watch that never ran";

    watch.start();
    tick.advance(1500);
    EXPECT_TRUE(laps.lap());
    tick.advance(250);
    watch.stop();
    tick.advance(9000);
    EXPECT_FALSE(laps.lap()) << "a stopped watch";
    watch.restart();  // runs on from 1750
    tick.advance(1000);
    EXPECT_TRUE(laps.lap());
    EXPECT_TRUE(laps.lap());  // at once: a lap of no time

    EXPECT_EQ(laps.totals(), (std::vector<std::uint32_t>{1500, 2750, 2750}));
    EXPECT_EQ(laps.laps(), (std::vector<Lap>{{1, 1500, 1500}, {2, 1250, 2750}, {3, 0, 2750}}));
    laps.clear();
    EXPECT_TRUE(laps.isEmpty());
    EXPECT_TRUE(laps.laps().empty());
}

TEST(LapListTest, ALapTimeStaysRightWhereTheTotalPasses32Bits) {
    FakeTick tick(0);
    StopWatch watch(tick);
    LapList laps(watch);
    watch.start();
    tick.advance(0xFFFFFF00u);
    laps.lap();
    tick.advance(0x200u);  // the total wraps to 0x100
    laps.lap();
    EXPECT_EQ(laps.laps(), (std::vector<Lap>{{1, 0xFFFFFF00u, 0xFFFFFF00u}, {2, 0x200u, 0x100u}}));
}

}  // namespace
}  // namespace kavro
