#pragma once

#include <cstdint>
#include <functional>
#include <optional>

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
    // held down and repeating by itself does not call it again. It is called
    // from the toolkit's event loop, which nothing may be thrown through, so
    // the handler catches whatever its command throws.
    virtual void setOnHotKey(std::function<void(int index)> onHotKey) = 0;
    // Raises and activates the window the hotkeys belong to.
    virtual void activateOwnerWindow() = 0;
    // The virtual key a physical key stands for in the keyboard layout in
    // use, the key its hotkeys are grabbed on: a letter key gives the letter
    // it types, or under a layout without Latin letters the letter whose
    // hotkeys it carries; any other key the key it types unshifted.
    // `scanCode` names the key as the toolkit's key events do. None for a key
    // no virtual key names, and where the platform cannot tell.
    virtual std::optional<unsigned> virtualKeyOfScanCode(std::uint32_t scanCode) const {
        static_cast<void>(scanCode);
        return std::nullopt;
    }
    // Whether this copy of the program holds the hotkeys; where one copy per
    // display holds them all, the others hold none. Asking may decide it.
    virtual bool holdsHotKeys() { return true; }
};

}  // namespace kavro
