#pragma once

#include <cstdint>

#include "platform/tick.h"

namespace kavro {

// A tick that moves only when the test says so. It counts its readings, so
// that a test can tell that a timer reading it has run again.
class FakeTick final : public Tick {
  public:
    explicit FakeTick(std::uint32_t start = 0) : m_now(start) {}
    std::uint32_t milliseconds() const override {
        ++m_readings;
        return m_now;
    }
    void advance(std::uint32_t milliseconds) { m_now += milliseconds; }
    int readings() const { return m_readings; }

  private:
    std::uint32_t m_now;
    mutable int m_readings{0};
};

}  // namespace kavro
