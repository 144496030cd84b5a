#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stopwatch/stop_watch.h"

namespace kavro {

// One lap: its number from 1, the time since the lap before it (or since the
// start, for the first) and the watch's total when it was taken.
struct Lap {
    std::size_t number;
    std::uint32_t lapMs;
    std::uint32_t totalMs;

    bool operator==(const Lap&) const = default;
};

// The laps taken of a watch, oldest first. A lap records the watch's total
// while it runs, a restart included; on a watch that stands still it does
// nothing. The list lives as long as the program: a start from zero and a
// clear empty it, nothing stores it.
//
// Totals are the watch's 32-bit milliseconds read as unsigned, as the
// display reads them, so lap times are taken modulo 2^32 and stay right
// where a total passes 2^32 - 1 after about 49.7 days.
class LapList final {
  public:
    explicit LapList(const StopWatchCore& watch) : m_watch(watch) {}

    // Records the watch's total; false, with nothing recorded, while it
    // stands still.
    bool lap();
    void clear() { m_totals.clear(); }

    bool isEmpty() const { return m_totals.empty(); }
    std::size_t size() const { return m_totals.size(); }
    const std::vector<std::uint32_t>& totals() const { return m_totals; }
    std::vector<Lap> laps() const;

  private:
    const StopWatchCore& m_watch;
    std::vector<std::uint32_t> m_totals;
};

}  // namespace kavro
