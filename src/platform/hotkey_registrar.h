#pragma once

#include <functional>

namespace kavro {

// Modifier flags of a registered hotkey, the values the Windows hotkey calls
// use, so a shortcut word converts to them without a table.
enum HotKeyModifier : unsigned { HotKeyAlt = 1, HotKeyControl = 2, HotKeyShift = 4 };

// System-wide hotkeys: key combinations that reach the program whichever
// window has the keyboard. Keys are Windows virtual-key codes, the codes the
// shortcut words of the settings hold.
class HotKeyRegistrar {
  public:
    HotKeyRegistrar() = default;
    HotKeyRegistrar(const HotKeyRegistrar&) = delete;
    HotKeyRegistrar& operator=(const HotKeyRegistrar&) = delete;
    virtual ~HotKeyRegistrar() = default;

    // False when the combination cannot be had: another program holds it,
    // this program holds it under any index, or the key is not on the
    // keyboard. A refusal leaves nothing registered for the combination.
    virtual bool registerHotKey(int index, unsigned modifiers, unsigned virtualKey) = 0;
    // Releases everything registered under the index; false when there was
    // nothing.
    virtual bool unregisterHotKey(int index) = 0;
    // Called with the index once per press of a registered combination; a key
    // held down and repeating by itself does not call it again.
    virtual void setOnHotKey(std::function<void(int index)> onHotKey) = 0;
    // Raises and activates the window the hotkeys belong to.
    virtual void activateOwnerWindow() = 0;
};

}  // namespace kavro
