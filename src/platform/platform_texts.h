#pragma once

// The program's line on standard error, and what the platform layer writes
// there about hotkeys. The names of the keys themselves are the key table in
// x11/virtual_keys.cpp.

namespace kavro {

// Standard error: one line per message, after the program's name.
inline constexpr char kErrorLineFormat[] = "kavro: %.*s\n";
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
// Said once by a copy that holds no hotkeys because of the hotkey lock (one
// copy per display holds them all), in place of a line per hotkey.
inline constexpr char kHotKeysHeldByAnotherCopy[] =
    "another copy of Kavro holds the hotkeys on this display; this one runs without them";
inline constexpr char kHotKeyLockRefused[] =
    "the X server refused the hotkey lock; this copy runs without hotkeys";
// A hotkey that the desktop portal did not bind: the user declined it in the
// desktop's dialog, or the desktop holds the combination for itself.
inline constexpr char kHotKeyNotBoundByDesktop[] = "was not bound by the desktop";
// The desktop portal, where it binds the hotkeys, refusing, binding none or
// going away. Each is said once; the program grabs the hotkeys on X then. %s
// is the portal's own error text.
inline constexpr char kPortalSessionRefusedText[] =
    "the desktop portal opened no session for the hotkeys; Kavro grabs them on X instead";
inline constexpr char kPortalBoundNothingText[] =
    "the desktop portal bound none of the hotkeys; Kavro grabs them on X instead";
inline constexpr char kPortalCallFailedFormat[] = "the desktop portal refused the hotkeys: %s";
inline constexpr char kPortalGoneText[] =
    "the desktop portal has gone away; Kavro grabs the hotkeys on X from now on";
// On a Wayland session whose desktop binds none of the hotkeys: the X server
// sees keys only while an X11 window has the keyboard.
inline constexpr char kWaylandHotKeysLimitedText[] =
    "no desktop portal binds the hotkeys on this Wayland desktop, so they reach Kavro only "
    "while an X11 window has the keyboard; kavro --help tells how to bind the desktop's own "
    "shortcuts to Kavro's commands";

// The X server kept the clipboard with a program that took it later than
// this one asked for it; the text placed is not on the clipboard.
inline constexpr char kClipboardNotTakenText[] =
    "the clipboard was not taken: another program holds it since a later time";

// Why the program cannot start: no way to hear the requests to end it.
// Followed by ": " and the system's reason.
inline constexpr char kNoSignalPipeText[] = "cannot create the signal pipe";

// A combination as the user reads it: the modifiers in this order, then the key.
inline constexpr char kShiftName[] = "Shift+";
inline constexpr char kControlName[] = "Ctrl+";
inline constexpr char kAltName[] = "Alt+";
// A key outside the key table, by its virtual-key code.
inline constexpr char kUnlistedKeyFormat[] = "key 0x%02X";

// Why the program cannot start: the display is unusable. %s is the name of
// the display, as $DISPLAY gives it.
inline constexpr char kNoDisplaySetText[] =
    "no X display (DISPLAY is not set); Kavro runs on X11 or XWayland.";
inline constexpr char kNoServerAnswersFormat[] =
    "cannot open the X display \"%s\": no X server answers there, or it refused the "
    "connection.";
inline constexpr char kConnectionBrokeFormat[] =
    "cannot open the X display \"%s\": the connection broke off at once.";
inline constexpr char kUnreadableDisplayNameFormat[] = "\"%s\" is no X display name.";
inline constexpr char kNoSuchScreenFormat[] = "the X display \"%s\" has no such screen.";

}  // namespace kavro
