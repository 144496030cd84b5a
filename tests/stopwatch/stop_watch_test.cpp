#include "stopwatch/stop_watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/fake_tick.h"

namespace kavro {
namespace {

class RecordingLabel final : public TextLabel {
  public:
    void SetText(const std::string& text) override { writes.push_back(text); }
    std::vector<std::string> writes;
};

struct TextCase {
    std::uint32_t elapsed;
    const char* milliseconds;
    const char* seconds;
};

class ElapsedTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ElapsedTextTest, FormatsBothWatches) {
    const TextCase& c = GetParam();
    const auto elapsed = static_cast<std::int32_t>(c.elapsed);
    EXPECT_EQ(TStopWatch::FormatElapsed(elapsed), c.milliseconds);
    EXPECT_EQ(TStopWatchSE::FormatElapsed(elapsed), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ElapsedTextTest,
    testing::Values(TextCase{0, "00:00:00:000", "00:00:00"},
                    TextCase{1999, "00:00:01:999", "00:00:01"},  // cut, not rounded
                    TextCase{59999, "00:00:59:999", "00:00:59"},
                    TextCase{60000, "00:01:00:000", "00:01:00"},
                    TextCase{3600000, "01:00:00:000", "01:00:00"},
                    TextCase{360000000, "100:00:00:000", "100:00:00"},
                    TextCase{2147483647u, "596:31:23:647", "596:31:23"},
                    // Past 2^31 ms the 32-bit value still reads as a true time.
                    TextCase{2147483648u, "596:31:23:648", "596:31:23"},
                    TextCase{4294967295u, "1193:02:47:295", "1193:02:47"}));

TEST(StopWatch, NewWatchStandsStillAtZeroAndWritesNothing) {
    FakeTick tick(5000);
    RecordingLabel label;
    TStopWatch watch(tick);
    watch.DisplayLabel = &label;
    tick.Advance(1000);
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.Elapsed(), 0);
    EXPECT_EQ(watch.ElapsedText(), "00:00:00:000");
    EXPECT_TRUE(label.writes.empty());
}

// Each step moves the tick, then runs one operation; the elapsed time is read
// after the last step.
enum class Op { Start, Stop, Restart, Wait };
struct Step {
    Op op;
    std::uint32_t waitMs = 0;
};
struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::int32_t expectedElapsed;
    bool expectedRunning;
};

class SequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceTest, ElapsedTimeFollowsTheOperations) {
    FakeTick tick(123456);
    TStopWatch watch(tick);
    for (const Step& step : GetParam().steps) {
        switch (step.op) {
            case Op::Start:
                watch.Start();
                break;
            case Op::Stop:
                watch.Stop();
                break;
            case Op::Restart:
                watch.Restart();
                break;
            case Op::Wait:
                tick.Advance(step.waitMs);
                break;
        }
    }
    EXPECT_EQ(watch.Elapsed(), GetParam().expectedElapsed);
    EXPECT_EQ(watch.IsRunning(), GetParam().expectedRunning);
}

Step Wait(std::uint32_t ms) { return {Op::Wait, ms}; }
constexpr Step kStart{Op::Start};
constexpr Step kStop{Op::Stop};
constexpr Step kRestart{Op::Restart};

INSTANTIATE_TEST_SUITE_P(
    Table, SequenceTest,
    testing::Values(
        SequenceCase{"StartRuns", {kStart, Wait(1500)}, 1500, true},
        SequenceCase{"StopFreezes", {kStart, Wait(5000), kStop, Wait(9000)}, 5000, false},
        SequenceCase{
            "StopTwiceKeepsValue", {kStart, Wait(700), kStop, Wait(50), kStop}, 700, false},
        SequenceCase{"RestartAfterStopRunsOn",
                     {kStart, Wait(5000), kStop, Wait(4000), kRestart, Wait(2000)},
                     7000,
                     true},
        SequenceCase{"RestartWhileRunningDropsTheRun",
                     {kStart, Wait(5000), kRestart, Wait(2000)},
                     2000,
                     true},
        SequenceCase{"SecondRestartFallsBackToTheStop",
                     {kStart, Wait(5000), kStop, kRestart, Wait(3000), kRestart, Wait(1000)},
                     6000,
                     true},
        SequenceCase{"StartAtOnceStoppedIsZero", {kStart, kStop, Wait(800)}, 0, false},
        SequenceCase{
            "StartBeginsAgainFromZero", {kStart, Wait(5000), kStop, kStart, Wait(10)}, 10, true},
        SequenceCase{"RestartOnNewWatchRunsFromZero", {kRestart, Wait(40)}, 40, true}),
    [](const testing::TestParamInfo<SequenceCase>& param) { return param.param.name; });

TEST(StopWatch, TickWrapDuringARunIsHarmless) {
    FakeTick tick(0xFFFFFFFFu - 499u);
    TStopWatch watch(tick);
    watch.Start();
    tick.Advance(1500);  // passes 2^32 - 1 -> 0
    EXPECT_EQ(watch.Elapsed(), 1500);
    watch.Stop();
    watch.Restart();
    tick.Advance(0xFFFFFFFFu);  // almost a whole turn of the counter
    EXPECT_EQ(static_cast<std::uint32_t>(watch.Elapsed()), 1499u);  // 2^32 ms wrap back to 0
}

TEST(StopWatch, OnlyStopAndRefreshWriteTheLabel) {
    FakeTick tick;
    RecordingLabel label;
    TStopWatch watch(tick);
    watch.DisplayLabel = &label;
    watch.Start();
    tick.Advance(61234);
    watch.Restart();
    EXPECT_TRUE(label.writes.empty());
    tick.Advance(1);
    watch.Refresh();
    watch.Stop();
    watch.Stop();
    EXPECT_EQ(label.writes,
              (std::vector<std::string>{"00:00:00:001", "00:00:00:001", "00:00:00:001"}));
}

TEST(StopWatch, SecondsWatchWritesItsOwnText) {
    FakeTick tick;
    RecordingLabel label;
    TStopWatchSE watch(tick);
    watch.DisplayLabel = &label;
    watch.Start();
    tick.Advance(61999);
    watch.Refresh();
    EXPECT_EQ(label.writes, (std::vector<std::string>{"00:01:01"}));
}

TEST(StopWatch, ForgetsARemovedLabelAndKeepsTiming) {
    FakeTick tick;
    RecordingLabel label, other;
    TStopWatch watch(tick);
    watch.DisplayLabel = &label;
    watch.Notification(&other, TOperation::opRemove);
    watch.Notification(&label, TOperation::opInsert);
    EXPECT_EQ(watch.DisplayLabel, &label);
    watch.Notification(&label, TOperation::opRemove);
    EXPECT_EQ(watch.DisplayLabel, nullptr);
    watch.Start();
    tick.Advance(300);
    watch.Refresh();
    watch.Stop();
    EXPECT_EQ(watch.Elapsed(), 300);
    EXPECT_TRUE(label.writes.empty());
}

}  // namespace
}  // namespace kavro
