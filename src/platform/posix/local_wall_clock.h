#pragma once

#include <ctime>
#include <string>

#include "platform/wall_clock.h"

namespace kavro {

// Local time written by strftime under the LC_TIME locale.
class LocalWallClock final : public WallClock {
  public:
    std::string timeText() const override;
    std::string weekdayText() const override;
    std::optional<int> millisecondsToNextSecond() const override;

  private:
    // A text of the clock as last written, for the second it was written in:
    // the display asks a hundred times a second, and the text changes once.
    struct Written {
        std::time_t second{-1};
        std::string text;
    };
    static const std::string& written(Written& last, const char* format);

    mutable Written m_time;
    mutable Written m_weekday;
};

}  // namespace kavro
