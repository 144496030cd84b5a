#include "platform/posix/boottime_tick.h"

#include <time.h>

namespace kavro {

std::uint32_t BoottimeTick::milliseconds() const {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // Truncation to 32 bits is the point: the counter wraps like the
    // stopwatch arithmetic expects.
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(milliseconds);
}

}  // namespace kavro
