#pragma once

#include "platform/tick.h"

namespace kavro {

// Milliseconds of CLOCK_BOOTTIME, which keeps counting while the machine is
// suspended, so a watch left running across a sleep shows the real time.
class BoottimeTick final : public Tick {
  public:
    std::uint32_t milliseconds() const override;
};

}  // namespace kavro
