#pragma once

#include <optional>
#include <string>

namespace kavro {

// The time of day and the weekday as the user's regional settings write them.
class WallClock {
  public:
    WallClock() = default;
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;
    virtual ~WallClock() = default;

    // The local time of day in the long time format, such as "13:04:05".
    virtual std::string timeText() const = 0;
    // The abbreviated weekday between two spaces, such as " Mon ".
    virtual std::string weekdayText() const = 0;
    // How long until the texts can next change, when the next second of the
    // clock begins; nothing where the clock cannot tell.
    virtual std::optional<int> millisecondsToNextSecond() const { return std::nullopt; }
};

}  // namespace kavro
