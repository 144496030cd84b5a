#pragma once

#include <optional>
#include <string>

namespace kavro {

// A combination in the form the desktop portal takes a shortcut's preferred
// trigger in: the XKB modifier names and the XKB name of the key's keysym,
// joined by '+', such as "CTRL+F5" or "SHIFT+ALT+a". `modifiers` holds
// HotKeyModifier flags; none for a key without a keysym.
std::optional<std::string> portalTrigger(unsigned modifiers, unsigned virtualKey);

// A combination as GNOME's keyboard settings keep a custom shortcut's
// binding: the GTK modifier names in angle brackets before the XKB name of
// the key's keysym, such as "<Control>F5" or "<Shift><Alt>a". `modifiers`
// holds HotKeyModifier flags; none for a key without a keysym.
std::optional<std::string> gnomeBinding(unsigned modifiers, unsigned virtualKey);

}  // namespace kavro
