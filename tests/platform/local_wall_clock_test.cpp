#include "platform/posix/local_wall_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <thread>

namespace kavro {
namespace {

std::string clockTextOf(time_t second) {
    tm local{};
    localtime_r(&second, &local);
    char text[64];
    return std::string(text, strftime(text, sizeof text, "%X", &local));
}

// Woken where millisecondsToNextSecond says the next second begins, the clock
// already writes that second: a display that waits for it is never a second
// behind.
TEST(LocalWallClockTest, TheTextTurnsWhenTheNextSecondIsSaidToBegin) {
    LocalWallClock clock;
    static_cast<void>(clock.timeText());  // the text of the second before
    const std::optional<int> wait = clock.millisecondsToNextSecond();
    ASSERT_TRUE(wait.has_value());
    EXPECT_GE(*wait, 0);
    EXPECT_LE(*wait, 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(*wait + 1));
    const std::string text = clock.timeText();
    timespec now{};
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &now), 0);
    EXPECT_EQ(text, clockTextOf(now.tv_sec));
}

}  // namespace
}  // namespace kavro
