#pragma once

#include <cstdint>

namespace kavro {

// A millisecond counter that counts up and wraps to 0 after 2^32 ms.
class Tick {
  public:
    Tick() = default;
    Tick(const Tick&) = delete;
    Tick& operator=(const Tick&) = delete;
    virtual ~Tick() = default;

    virtual std::uint32_t milliseconds() const = 0;
};

}  // namespace kavro
