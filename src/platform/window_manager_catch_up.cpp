/*
 * Keeps for the placed text its time, the clients that asked since the last take, and the takes
 * again still left.
 */
#include "platform/window_manager_catch_up.h"

#include <algorithm>

namespace kavro {

void WindowManagerCatchUp::onPlaced(std::uint32_t at) {
    m_placedAt = at;
    m_takesAgainLeft = kTakesAgain;
    m_askedBy.clear();
}

void WindowManagerCatchUp::onAsked(std::uint32_t client) {
    if (!hasAsked(client)) m_askedBy.push_back(client);
}

bool WindowManagerCatchUp::hasAsked(std::uint32_t client) const {
    return std::find(m_askedBy.begin(), m_askedBy.end(), client) != m_askedBy.end();
}

bool WindowManagerCatchUp::takeAgainFor(std::uint32_t windowManager, std::uint32_t at) {
    if (m_takesAgainLeft == 0 || !isSettling(at) || hasAsked(windowManager)) return false;
    // Counted as the yes is given, so a take that then fails uses one up too.
    --m_takesAgainLeft;
    return true;
}

}  // namespace kavro
