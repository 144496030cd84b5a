#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kavro::x11 {

// The keys a shortcut word can name on X11: Windows virtual-key codes and the
// X keysyms of the same keys. One table serves both directions, so a key that
// converts one way converts back.

// The keysym of a virtual key; none for keys the table does not hold. Letters
// give their lower-case keysym, the one a letter key carries unshifted.
std::optional<std::uint32_t> keysymOfVirtualKey(unsigned virtualKey);

// The virtual key of a keysym; letters in either case give their key, as a
// key typed with Shift still names the same key.
std::optional<unsigned> virtualKeyOfKeysym(std::uint32_t keysym);

// The combination as a user reads it, such as "Shift+Ctrl+F5"; `modifiers`
// holds HotKeyModifier flags. A key outside the table shows its code.
std::string hotKeyName(unsigned modifiers, unsigned virtualKey);

// The line that tells why a combination cannot be had: "hotkey ", its name,
// then `problem`, such as "hotkey Ctrl+F5 is taken by another program".
std::string hotKeyProblemLine(unsigned modifiers, unsigned virtualKey, const char* problem);

}  // namespace kavro::x11
