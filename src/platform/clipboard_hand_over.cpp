#include "platform/clipboard_hand_over.h"

#include <algorithm>

namespace kavro {

void HandOverRule::onFetched(std::uint32_t client) {
    if (!hasFetched(client)) m_fetchedBy.push_back(client);
}

bool HandOverRule::hasFetched(std::uint32_t client) const {
    return std::find(m_fetchedBy.begin(), m_fetchedBy.end(), client) != m_fetchedBy.end();
}

std::optional<HandOver> HandOverRule::outcome(Clock::time_point now) const {
    if (m_savedBy && hasFetched(*m_savedBy)) return HandOver::SavedByManager;
    if (!m_fetchedBy.empty() && now >= m_takenAt + kPollingManagerGrace) return HandOver::Fetched;
    return std::nullopt;
}

HandOverRule::Clock::time_point HandOverRule::nextChange() const {
    return m_fetchedBy.empty() ? Clock::time_point::max() : m_takenAt + kPollingManagerGrace;
}

}  // namespace kavro
