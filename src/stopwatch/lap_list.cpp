/*
 * Stores only the watch's totals and derives lap times on request, as differences between
 * neighbours.
 */
#include "stopwatch/lap_list.h"

namespace kavro {

bool LapList::lap() {
    if (!m_watch.isRunning()) return false;
    m_totals.push_back(static_cast<std::uint32_t>(m_watch.elapsedMs()));
    return true;
}

std::vector<Lap> LapList::laps() const {
    std::vector<Lap> laps;
    laps.reserve(m_totals.size());
    std::uint32_t previous = 0;
    for (const std::uint32_t total : m_totals) {
        // Totals 1000 and 2500 give laps of 1000 and 1500.
        laps.push_back({laps.size() + 1, total - previous, total});
        previous = total;
    }
    return laps;
}

}  // namespace kavro
