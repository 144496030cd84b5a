#pragma once

#include "platform/wall_clock.h"

namespace kavro {

// Local time written by strftime under the LC_TIME locale.
class LocalWallClock final : public WallClock {
  public:
    std::string timeText() const override;
    std::string weekdayText() const override;
};

}  // namespace kavro
