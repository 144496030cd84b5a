/*
 * Queues hotkeys by index until settle supplies a registrar, then forwards calls to it. The
 * settled flag and the chosen pointer are separate because settling with null is also final:
 * registrations then return false instead of queueing.
 */
#include "platform/pending_hotkey_registrar.h"

#include <utility>

namespace kavro {

PendingHotKeyRegistrar::~PendingHotKeyRegistrar() {
    // The chooser may still be waiting for its answer; it must not settle
    // this registrar while its members go.
    m_chooser.reset();
}

bool PendingHotKeyRegistrar::registerHotKey(int index, unsigned modifiers, unsigned virtualKey) {
    if (m_settled) return m_chosen && m_chosen->registerHotKey(index, modifiers, virtualKey);
    return m_waiting.emplace(index, Combination{modifiers, virtualKey}).second;
}

bool PendingHotKeyRegistrar::unregisterHotKey(int index) {
    if (m_settled) return m_chosen && m_chosen->unregisterHotKey(index);
    return m_waiting.erase(index) != 0;
}

void PendingHotKeyRegistrar::setOnHotKey(std::function<void(int index)> onHotKey) {
    // A copy stays here so that settle can pass on a handler set before the choice was made.
    m_onHotKey = std::move(onHotKey);
    if (m_chosen) m_chosen->setOnHotKey(m_onHotKey);
}

void PendingHotKeyRegistrar::activateOwnerWindow() {
    if (m_chosen) m_chosen->activateOwnerWindow();
}

std::optional<unsigned> PendingHotKeyRegistrar::virtualKeyOfScanCode(std::uint32_t scanCode) const {
    if (!m_chosen) return std::nullopt;
    return m_chosen->virtualKeyOfScanCode(scanCode);
}

void PendingHotKeyRegistrar::settle(std::unique_ptr<HotKeyRegistrar> chosen) {
    if (m_settled) return;
    m_settled = true;
    m_chosen = std::move(chosen);
    // Moved out into a local, so the queue is empty from here on, also when the choice is null.
    const std::map<int, Combination> waiting = std::exchange(m_waiting, {});
    if (!m_chosen) return;
    // The handler goes in before the hotkeys, so that no press can arrive without one.
    m_chosen->setOnHotKey(m_onHotKey);
    for (const auto& [index, combination] : waiting) {
        m_chosen->registerHotKey(index, combination.modifiers, combination.virtualKey);
    }
}

}  // namespace kavro
