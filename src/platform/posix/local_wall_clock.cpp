#include "platform/posix/local_wall_clock.h"

#include <time.h>

namespace kavro {

namespace {

std::string formatNow(const char* format) {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char text[64];
    const size_t length = strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

}  // namespace

// %X is the locale's time representation, the POSIX counterpart of the
// desktop's long time format.
std::string LocalWallClock::timeText() const { return formatNow("%X"); }

std::string LocalWallClock::weekdayText() const { return formatNow(" %a "); }

}  // namespace kavro
