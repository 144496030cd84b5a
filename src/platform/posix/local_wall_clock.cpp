#include "platform/posix/local_wall_clock.h"

#include <time.h>

namespace kavro {

// The second is read from CLOCK_REALTIME, the clock that
// millisecondsToNextSecond counts on: time() reads a coarser copy of it that
// turns a few milliseconds late, so a display woken just after the second
// would still write the one before, and stay a second behind.
const std::string& LocalWallClock::written(Written& last, const char* format) {
    timespec precise{};
    const time_t now =
        clock_gettime(CLOCK_REALTIME, &precise) == 0 ? precise.tv_sec : time(nullptr);
    if (now == last.second) return last.text;
    tm local{};
    localtime_r(&now, &local);
    char text[64];
    const size_t length = strftime(text, sizeof text, format, &local);
    last.text.assign(text, length);
    last.second = now;
    return last.text;
}

// %X is the locale's time representation, the POSIX counterpart of the
// desktop's long time format.
std::string LocalWallClock::timeText() const { return written(m_time, "%X"); }

std::string LocalWallClock::weekdayText() const { return written(m_weekday, " %a "); }

std::optional<int> LocalWallClock::millisecondsToNextSecond() const {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return std::nullopt;
    constexpr long kNanosecondsPerMillisecond = 1000000;
    return static_cast<int>((1000000000L - now.tv_nsec + kNanosecondsPerMillisecond - 1) /
                            kNanosecondsPerMillisecond);
}

}  // namespace kavro
