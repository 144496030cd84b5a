#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/hotkey_registrar.h"

namespace kavro {

// A registrar that stands in while the real one is still being chosen, such
// as while the desktop is asked whether it binds shortcuts itself, so that
// the window need not wait for the answer. It keeps what is registered and
// hands it all to the chosen registrar once there is one, and from then on
// passes every call through.
//
// Registrations made while waiting are taken as they come: true for a new
// index, false only for an index already held. What the chosen registrar
// refuses when they are handed over it reports itself, as it does any
// refusal.
class PendingHotKeyRegistrar final : public HotKeyRegistrar {
  public:
    PendingHotKeyRegistrar() = default;
    ~PendingHotKeyRegistrar() override;

    bool registerHotKey(int index, unsigned modifiers, unsigned virtualKey) override;
    bool unregisterHotKey(int index) override;
    void setOnHotKey(std::function<void(int index)> onHotKey) override;
    void activateOwnerWindow() override;
    // The chosen registrar's answer; none while there is none.
    std::optional<unsigned> virtualKeyOfScanCode(std::uint32_t scanCode) const override;

    // Hands over what is registered, index by index in ascending order. Only
    // the first call counts; a null registrar leaves the program without
    // hotkeys, and what is registered from then on is dropped.
    void settle(std::unique_ptr<HotKeyRegistrar> chosen);
    bool isSettled() const { return m_settled; }

    // Keeps whatever does the choosing alive as long as this registrar, so
    // that destroying the registrar first also ends the choosing.
    void keepWhileAlive(std::shared_ptr<void> chooser) { m_chooser = std::move(chooser); }

  private:
    struct Combination {
        unsigned modifiers;
        unsigned virtualKey;
    };

    std::map<int, Combination> m_waiting;
    std::function<void(int index)> m_onHotKey;
    std::unique_ptr<HotKeyRegistrar> m_chosen;
    bool m_settled{false};
    std::shared_ptr<void> m_chooser;
};

}  // namespace kavro
