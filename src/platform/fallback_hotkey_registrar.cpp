#include "platform/fallback_hotkey_registrar.h"

#include <utility>

namespace kavro {

FallbackHotKeyRegistrar::FallbackHotKeyRegistrar(std::unique_ptr<HotKeyRegistrar> fallback)
    : m_fallback(std::move(fallback)) {}

FallbackHotKeyRegistrar::~FallbackHotKeyRegistrar() {
    // The finder may still be waiting for its answer; it must not hand
    // anything to this registrar while its members go.
    m_finder.reset();
}

bool FallbackHotKeyRegistrar::registerHotKey(int index, unsigned modifiers, unsigned virtualKey) {
    // A combination one registrar refuses, another may bind (a desktop holds
    // fewer keys than the X server hands out), so each is kept for the next
    // handing over, whatever the answer of this one.
    if (!m_registered.contains(index))
        m_registered.emplace(index, Combination{modifiers, virtualKey});
    return inUse().registerHotKey(index, modifiers, virtualKey);
}

bool FallbackHotKeyRegistrar::unregisterHotKey(int index) {
    m_registered.erase(index);
    return inUse().unregisterHotKey(index);
}

void FallbackHotKeyRegistrar::setOnHotKey(std::function<void(int index)> onHotKey) {
    m_onHotKey = std::move(onHotKey);
    m_fallback->setOnHotKey(m_onHotKey);
    if (m_preferred) m_preferred->setOnHotKey(m_onHotKey);
}

void FallbackHotKeyRegistrar::activateOwnerWindow() { inUse().activateOwnerWindow(); }

std::optional<unsigned> FallbackHotKeyRegistrar::virtualKeyOfScanCode(
    std::uint32_t scanCode) const {
    return m_fallback->virtualKeyOfScanCode(scanCode);
}

bool FallbackHotKeyRegistrar::holdsHotKeys() { return m_fallback->holdsHotKeys(); }

void FallbackHotKeyRegistrar::usePreferred(std::unique_ptr<HotKeyRegistrar> preferred) {
    m_retired.reset();
    HotKeyRegistrar& from = inUse();
    m_preferred = std::move(preferred);
    m_preferred->setOnHotKey(m_onHotKey);
    handOver(from, *m_preferred);
}

void FallbackHotKeyRegistrar::preferredGaveUp() {
    if (!m_preferred) return;
    m_retired = std::move(m_preferred);
    handOver(*m_retired, *m_fallback);
}

void FallbackHotKeyRegistrar::handOver(HotKeyRegistrar& from, HotKeyRegistrar& to) {
    for (const auto& [index, combination] : m_registered) from.unregisterHotKey(index);
    for (const auto& [index, combination] : m_registered) {
        to.registerHotKey(index, combination.modifiers, combination.virtualKey);
    }
}

}  // namespace kavro
