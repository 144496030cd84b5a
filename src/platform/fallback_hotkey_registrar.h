#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/hotkey_registrar.h"

namespace kavro {

// Hotkeys that a preferred registrar binds where it can, such as the desktop
// portal of a Wayland session, and a fallback registrar (X grabs) binds
// otherwise: before the preferred one is there, and after it has given up.
// It keeps what is registered, so that each can be handed all of it.
//
// Registrations are answered by the registrar in use. Handing over
// registers every hotkey asked for, index by index in ascending order, also
// those the old one refused, with the new one, after the old one has
// released them; what the new one refuses it reports itself, as it does any
// refusal. The fallback alone decides whether
// this copy holds the hotkeys at all, and knows the keyboard.
class FallbackHotKeyRegistrar final : public HotKeyRegistrar {
  public:
    explicit FallbackHotKeyRegistrar(std::unique_ptr<HotKeyRegistrar> fallback);
    ~FallbackHotKeyRegistrar() override;

    bool registerHotKey(int index, unsigned modifiers, unsigned virtualKey) override;
    bool unregisterHotKey(int index) override;
    void setOnHotKey(std::function<void(int index)> onHotKey) override;
    void activateOwnerWindow() override;
    std::optional<unsigned> virtualKeyOfScanCode(std::uint32_t scanCode) const override;
    bool holdsHotKeys() override;

    // Hands every hotkey to `preferred`, which is used from now on.
    void usePreferred(std::unique_ptr<HotKeyRegistrar> preferred);
    // The preferred registrar has given up: every hotkey goes back to the
    // fallback. The preferred one is kept, unused, until the next handing
    // over or the end, since it may be the caller.
    void preferredGaveUp();
    bool usesPreferred() const { return m_preferred != nullptr; }

    // Keeps whatever finds the preferred registrar alive as long as this one,
    // so that destroying this one first also ends the finding.
    void keepWhileAlive(std::shared_ptr<void> finder) { m_finder = std::move(finder); }

  private:
    struct Combination {
        unsigned modifiers;
        unsigned virtualKey;
    };

    HotKeyRegistrar& inUse() const { return m_preferred ? *m_preferred : *m_fallback; }
    void handOver(HotKeyRegistrar& from, HotKeyRegistrar& to);

    std::unique_ptr<HotKeyRegistrar> m_fallback;
    std::unique_ptr<HotKeyRegistrar> m_preferred;
    std::unique_ptr<HotKeyRegistrar> m_retired;
    // What is registered, whatever the registrar in use answered.
    std::map<int, Combination> m_registered;
    std::function<void(int index)> m_onHotKey;
    std::shared_ptr<void> m_finder;
};

}  // namespace kavro
