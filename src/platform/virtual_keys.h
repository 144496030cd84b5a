#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kavro {

// The one table of the keys a shortcut word can name: each key's Windows
// virtual-key code, the name it is shown by, and the keysym of the same key.
// Keysyms are XKB's names of keys, which the X server grabs by and the
// Wayland desktops spell their triggers in, so they stand here as plain
// numbers for every platform. One table serves both directions, so a key
// that converts one way converts back.

// The keysym of a virtual key; none for keys the table does not hold. Letters
// give their lower-case keysym, the one a letter key carries unshifted.
std::optional<std::uint32_t> keysymOfVirtualKey(unsigned virtualKey);

// The virtual key of a keysym; letters in either case give their key, as a
// key typed with Shift still names the same key.
std::optional<unsigned> virtualKeyOfKeysym(std::uint32_t keysym);

// The name a key of the table is shown by, such as "F5", "Num *" or "A";
// none for keys the table does not hold.
std::optional<std::string> keyName(unsigned virtualKey);

// The modifiers as a user reads them ahead of a key, such as "Shift+Ctrl+";
// `modifiers` holds HotKeyModifier flags.
std::string modifierNames(unsigned modifiers);

// The combination as a user reads it, such as "Shift+Ctrl+F5"; `modifiers`
// holds HotKeyModifier flags. A key outside the table shows its code.
std::string hotKeyName(unsigned modifiers, unsigned virtualKey);

// The line that tells why a combination cannot be had: "hotkey ", its name,
// then `problem`, such as "hotkey Ctrl+F5 is taken by another program".
std::string hotKeyProblemLine(unsigned modifiers, unsigned virtualKey, const char* problem);

}  // namespace kavro
