#include "stopwatch/stop_watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/fake_tick.h"

namespace kavro {
namespace {

// Keeps each text in order, so a test can check how often the label was written as well as what
// was written.
class RecordingLabel final : public TextLabel {
  public:
    void setText(const std::string& text) override { writes.push_back(text); }
    std::vector<std::string> writes;
};

struct TextCase {
    // Unsigned, so that the table can hold times past 2^31 - 1 ms. The test converts them to the
    // signed type of the watch: 4294967295 goes in as -1 and must still give 1193 hours.
    std::uint32_t elapsed;
    const char* milliseconds;
    const char* seconds;
};

class ElapsedTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ElapsedTextTest, FormatsBothWatches) {
    const TextCase& c = GetParam();
    const auto elapsed = static_cast<std::int32_t>(c.elapsed);
    EXPECT_EQ(StopWatch::formatElapsed(elapsed), c.milliseconds);
    EXPECT_EQ(SecondsStopWatch::formatElapsed(elapsed), c.seconds);
}

// Hours are not cut to two digits or to a day: 360000000 ms is 100 hours. For 2147483647, 596
// hours leave 1883647 ms, which is 31 minutes, 23 seconds and 647 ms.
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
    StopWatch watch(tick);
    watch.setDisplayLabel(&label);
    tick.advance(1000);
    EXPECT_FALSE(watch.isRunning());
    EXPECT_EQ(watch.elapsedMs(), 0);
    EXPECT_EQ(watch.elapsedText(), "00:00:00:000");
    EXPECT_TRUE(label.writes.empty());
}

// Each step moves the tick, then runs one operation; the elapsed time is read
// after the last step.
enum class Op { Start, Stop, Restart, Wait };
struct Step {
    Op op;
    // Read for Wait alone; the other operations leave it at 0 and take no time.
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
    StopWatch watch(tick);
    for (const Step& step : GetParam().steps) {
        switch (step.op) {
            case Op::Start:
                watch.start();
                break;
            case Op::Stop:
                watch.stop();
                break;
            case Op::Restart:
                watch.restart();
                break;
            case Op::Wait:
                tick.advance(step.waitMs);
                break;
        }
    }
    EXPECT_EQ(watch.elapsedMs(), GetParam().expectedElapsed);
    EXPECT_EQ(watch.isRunning(), GetParam().expectedRunning);
}

Step wait(std::uint32_t ms) { return {Op::Wait, ms}; }
constexpr Step kStart{Op::Start};
constexpr Step kStop{Op::Stop};
constexpr Step kRestart{Op::Restart};

// The cases fix what restart() counts from: the time kept by the last stop, or 0 if there was
// none. In SecondRestartFallsBackToTheStop the stop keeps 5000, the second restart drops the 3000
// run since then, and 1000 more give 6000.
INSTANTIATE_TEST_SUITE_P(
    Table, SequenceTest,
    testing::Values(
        SequenceCase{"StartRuns", {kStart, wait(1500)}, 1500, true},
        SequenceCase{"StopFreezes", {kStart, wait(5000), kStop, wait(9000)}, 5000, false},
        SequenceCase{
            "StopTwiceKeepsValue", {kStart, wait(700), kStop, wait(50), kStop}, 700, false},
        SequenceCase{"RestartAfterStopRunsOn",
                     {kStart, wait(5000), kStop, wait(4000), kRestart, wait(2000)},
                     7000,
                     true},
        SequenceCase{"RestartWhileRunningDropsTheRun",
                     {kStart, wait(5000), kRestart, wait(2000)},
                     2000,
                     true},
        SequenceCase{"SecondRestartFallsBackToTheStop",
                     {kStart, wait(5000), kStop, kRestart, wait(3000), kRestart, wait(1000)},
                     6000,
                     true},
        SequenceCase{"StartAtOnceStoppedIsZero", {kStart, kStop, wait(800)}, 0, false},
        SequenceCase{
            "StartBeginsAgainFromZero", {kStart, wait(5000), kStop, kStart, wait(10)}, 10, true},
        SequenceCase{"RestartOnNewWatchRunsFromZero", {kRestart, wait(40)}, 40, true}),
    [](const testing::TestParamInfo<SequenceCase>& param) { return param.param.name; });

TEST(StopWatch, TickWrapDuringARunIsHarmless) {
    // Starts 500 ms before the wrap. After 1500 ms the tick reads 1000, and the unsigned
    // difference from the start is still 1500.
    FakeTick tick(0xFFFFFFFFu - 499u);
    StopWatch watch(tick);
    watch.start();
    tick.advance(1500);  // passes 2^32 - 1 -> 0
    EXPECT_EQ(watch.elapsedMs(), 1500);
    watch.stop();
    // Carries on from the 1500 ms kept by the stop, so the next step takes the sum past 2^32: 1500
    // + 4294967295 leaves 1499.
    watch.restart();
    tick.advance(0xFFFFFFFFu);  // almost a whole turn of the counter
    EXPECT_EQ(static_cast<std::uint32_t>(watch.elapsedMs()), 1499u);  // 2^32 ms wrap back to 0
}

TEST(StopWatch, OnlyStopAndRefreshWriteTheLabel) {
    FakeTick tick;
    RecordingLabel label;
    StopWatch watch(tick);
    watch.setDisplayLabel(&label);
    watch.start();
    tick.advance(61234);
    watch.restart();
    EXPECT_TRUE(label.writes.empty());
    tick.advance(1);
    watch.refresh();
    watch.stop();
    watch.stop();
    EXPECT_EQ(label.writes,
              (std::vector<std::string>{"00:00:00:001", "00:00:00:001", "00:00:00:001"}));
}

TEST(StopWatch, SecondsWatchWritesItsOwnText) {
    FakeTick tick;
    RecordingLabel label;
    SecondsStopWatch watch(tick);
    watch.setDisplayLabel(&label);
    watch.start();
    tick.advance(61999);
    watch.refresh();
    EXPECT_EQ(label.writes, (std::vector<std::string>{"00:01:01"}));
}

TEST(StopWatch, ForgetsARemovedLabelAndKeepsTiming) {
    FakeTick tick;
    RecordingLabel label, other;
    StopWatch watch(tick);
    watch.setDisplayLabel(&label);
    watch.onSiblingChanged(&other, Operation::Remove);
    watch.onSiblingChanged(&label, Operation::Insert);
    EXPECT_EQ(watch.displayLabel(), &label);
    watch.onSiblingChanged(&label, Operation::Remove);
    EXPECT_EQ(watch.displayLabel(), nullptr);
    watch.start();
    tick.advance(300);
    watch.refresh();
    watch.stop();
    EXPECT_EQ(watch.elapsedMs(), 300);
    EXPECT_TRUE(label.writes.empty());
}

}  // namespace
}  // namespace kavro
