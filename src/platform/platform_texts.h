#pragma once

// What the platform layer writes for people to read, and the one name it
// leaves on the X server for other programs to see. The names of the keys
// themselves are the key table in x11/virtual_keys.cpp.

namespace kavro {

// Standard error: one line per message, after the program's name.
inline constexpr char kErrorLineFormat[] = "kavro: %s\n";
// For a failure that carries no text of its own.
inline constexpr char kUnknownErrorText[] = "Unknown error.";

// A hotkey that cannot be had: "hotkey " + the combination + " " + why, such
// as "hotkey Ctrl+F5 is taken by another program".
inline constexpr char kHotKeyLineStart[] = "hotkey ";
inline constexpr char kHotKeyAlreadyRegistered[] = "is already registered";
inline constexpr char kHotKeyHeldByAnotherHotKey[] = "is already used by another hotkey of Kavro";
inline constexpr char kHotKeyNotRegistrable[] = "is not a key Kavro can register";
inline constexpr char kHotKeyWithoutKey[] = "has no key on this keyboard";
inline constexpr char kHotKeyTakenByAnotherProgram[] = "is taken by another program";
inline constexpr char kHotKeyRefusedByServer[] = "was refused by the X server";

// A combination as the user reads it: the modifiers in this order, then the key.
inline constexpr char kShiftName[] = "Shift+";
inline constexpr char kControlName[] = "Ctrl+";
inline constexpr char kAltName[] = "Alt+";
// A key outside the key table, by its virtual-key code.
inline constexpr char kUnlistedKeyFormat[] = "key 0x%02X";

// Why no clipboard watcher could be made; each starts with kWatcherErrorStart.
inline constexpr char kWatcherErrorStart[] = "clipboard watcher: ";
inline constexpr char kWatcherNoApplication[] = "made before the Qt application object";
inline constexpr char kWatcherCannotOpenDisplay[] = "cannot open the X display ";
// Stands for the display's name when $DISPLAY is empty or unset.
inline constexpr char kWatcherDisplayNotSet[] = "(DISPLAY is not set)";
// "the X display " + the display's name + " has no XFIXES extension".
inline constexpr char kWatcherTheDisplay[] = "the X display ";
inline constexpr char kWatcherHasNoXfixes[] = " has no XFIXES extension";
inline constexpr char kWatcherXfixesSilent[] = "XFIXES did not answer";
inline constexpr char kWatcherNoSuchScreen[] = "no such X screen";
inline constexpr char kWatcherCannotFollow[] = "cannot follow the X clipboard";
// Followed by the atom's name.
inline constexpr char kWatcherCannotIntern[] = "cannot intern ";
// Followed by the system's text for errno.
inline constexpr char kWatcherEventfdFailed[] = "eventfd: ";

// The properties the clipboard watcher has owners write into are this and a
// number: _KAVRO_CLIPBOARD_0, _KAVRO_CLIPBOARD_1 and so on.
inline constexpr char kClipboardPropertyStart[] = "_KAVRO_CLIPBOARD_";

}  // namespace kavro
