#include "platform/clipboard_hand_over.h"

namespace kavro {

std::optional<HandOver> HandOverRule::outcome(Clock::time_point now) const {
    if (m_fetched && now >= m_takenAt + kPollingManagerGrace) return HandOver::Fetched;
    return std::nullopt;
}

HandOverRule::Clock::time_point HandOverRule::nextChange() const {
    return m_fetched ? m_takenAt + kPollingManagerGrace : Clock::time_point::max();
}

}  // namespace kavro
