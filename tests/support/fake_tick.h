#pragma once

#include <cstdint>

#include "platform/tick.h"

namespace kavro {

// A tick that moves only when the test says so.
class FakeTick final : public Tick {
  public:
    explicit FakeTick(std::uint32_t start = 0) : m_now(start) {}
    std::uint32_t milliseconds() const override { return m_now; }
    void advance(std::uint32_t milliseconds) { m_now += milliseconds; }

  private:
    std::uint32_t m_now;
};

}  // namespace kavro
