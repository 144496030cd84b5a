#pragma once

#include <QChar>
#include <QString>

// Every text the application itself shows, and the names it gives itself
// towards the desktop. The strip's own build-time captions and hints live
// with the strip.
namespace kavro {

// The window's caption and taskbar text until the display timers first write
// them.
inline const QString kApplicationTitle = QStringLiteral("Kavro");
inline const QString kApplicationName = QStringLiteral("kavro");
// Names the desktop entry, data/io.github.kavro.Kavro.desktop, so that the
// desktop finds the icon and entry.
inline const QString kDesktopFileName = QStringLiteral("io.github.kavro.Kavro");

// The caption: time, this separator, the clock (in sec mode, and the weekday).
inline constexpr char kCaptionSeparator = '/';
// The taskbar text: time, this separator, the clock.
inline constexpr char kTaskbarSeparator[] = " :: ";

// The strip.
inline const QString kZeroTime = QStringLiteral("00:00:00:000");
inline const QString kSecMark = QStringLiteral("  sec");
inline const QString kKeyMark = QStringLiteral("key");
// In Key mode; the letter after '&' works the button.
inline const QString kKeyModeStartCaption = QStringLiteral("&start");
inline const QString kKeyModeStopCaption = QStringLiteral("sto&p");
inline const QString kKeyModeClearCaption = QStringLiteral("&c");
inline const QString kKeyModeRestartCaption = QStringLiteral("&R");
// Takes a lap in Key mode, as the buttons' letters work them.
inline constexpr QChar kKeyModeLapLetter = u'l';

// The program on the session bus: its name, its object and its interface.
inline const QString kBusServiceName = QStringLiteral("io.github.kavro.Kavro");
inline const QString kBusObjectPath = QStringLiteral("/io/github/kavro/Kavro");
inline const QString kBusInterfaceName = QStringLiteral("io.github.kavro.Kavro");

// The command line's answers, written before anything else starts.
inline constexpr char kUsageText[] =
    "Usage: kavro [-h | --help] [-v | --version] [-display NAME] [COMMAND]\n"
    "\n"
    "Kavro is a small stopwatch strip that stays on top of other windows, for X11\n"
    "desktops and XWayland. Its buttons, menu and hotkeys start, stop, restart and\n"
    "clear the watch; the hotkeys work in any application, and the Option dialog's\n"
    "Keys... button changes them or switches them off.\n"
    "\n"
    "Options:\n"
    "  -h, --help       print this help and exit\n"
    "  -v, --version    print the version and exit\n"
    "  -display NAME    the X display to show the strip on, in place of $DISPLAY\n"
    "\n"
    "Commands, for the Kavro that runs (the one that holds the hotkeys):\n"
    "  --start          start the watch; with no Kavro running, start one running\n"
    "  --stop           stop the watch\n"
    "  --restart        run on from the time last stopped\n"
    "  --clear          clear the watch\n"
    "  --sec-mode       switch sec mode on or off\n"
    "  --key-mode       switch Key mode on or off\n"
    "  --subword-mode   switch Subword mode on or off\n"
    "  --show-help      show the Help window\n"
    "  --lap            take a lap of the running watch\n"
    "  --show-laps      show the Laps window\n"
    "  --copy-time      put the time, as the strip shows it, on the clipboard\n"
    "  --quit           close Kavro as its close box does\n"
    "A command exits 0 when the running Kavro took it, 1 when none runs.\n"
    "Where the desktop binds no global hotkeys for Kavro (GNOME before 48, sway,\n"
    "weston), bind the desktop's own shortcuts to these commands; for sway, lines\n"
    "such as these in its configuration:\n"
    "  bindsym Ctrl+F5 exec kavro --start\n"
    "  bindsym Ctrl+F6 exec kavro --stop\n"
    "\n"
    "GNOME's own shortcuts (no Kavro needs to run for these):\n"
    "  --add-gnome-shortcuts      make the hotkeys GNOME custom shortcuts\n"
    "                             that run these commands (again: updates them)\n"
    "  --remove-gnome-shortcuts   remove those shortcuts, and only those\n"
    "Both exit 0 when done; 1, with a line that says why, where they cannot be.\n"
    "\n"
    "Settings: kavro.ini next to the program; for an installed copy (one in a bin\n"
    "folder) $XDG_CONFIG_HOME/kavro/kavro.ini, by default ~/.config/kavro/kavro.ini.\n";
// Followed by the version.
inline constexpr char kVersionLineStart[] = "kavro ";
// A command sent where no copy answers on the session bus.
inline constexpr char kNoCopyRunsText[] = "no Kavro runs on this desktop";
// Followed by the bus's error text.
inline const QString kRemoteCommandFailedStart =
    QStringLiteral("the running Kavro did not take the command: ");
// GNOME's custom shortcuts. Followed by the schema's name.
inline constexpr char kNoGnomeShortcutSchemaStart[] =
    "GNOME's keyboard shortcut settings are not installed here: GSettings has no schema ";
// Followed by the loader's reason or the call it lacks.
inline constexpr char kNoGioStart[] =
    "GNOME's keyboard shortcut settings cannot be reached: GIO could not be loaded: ";
inline constexpr char kGnomeShortcutsLockedText[] =
    "GNOME's custom shortcuts are locked against changes here; nothing was changed";
inline constexpr char kGnomeShortcutsNotKeptText[] =
    "GNOME's settings did not keep the change to its custom shortcuts (dconf needs the "
    "desktop's session bus)";
// Followed by the hotkey's description, as GNOME's keyboard settings list it.
inline constexpr char kGnomeShortcutNameStart[] = "Kavro: ";
// In platform/platform_texts.h's hotkey line: a combination GNOME has no
// name for, from a settings file edited by hand.
inline constexpr char kHotKeyWithoutGnomeName[] =
    "has no name in GNOME; its shortcut is added without keys";
// %s is the argument refused.
inline constexpr char kUnknownOptionFormat[] = "unknown option \"%s\"; see kavro --help";
inline constexpr char kSecondCommandFormat[] =
    "one command at a time: \"%s\" comes after another; see kavro --help";
// The end of --help; %s are the bug tracker and the home page.
inline constexpr char kUsageEndFormat[] =
    "\n"
    "Report bugs to: <%s>\n"
    "Kavro home page: <%s>\n";
// After the version line of --version.
inline constexpr char kCopyrightText[] =
    "Copyright (C) 2026 The Kavro developers\n"
    "License MIT (Expat): <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// A save of the laps that failed; followed by the file's name, a quote, a
// colon and the reason.
inline constexpr char kLapsNotSavedStart[] = "The laps could not be saved to \"";

// Lines on standard error, in platform/platform_texts.h's line format.
inline constexpr char kNoHotKeyConnectionText[] = "no X11 connection for hotkeys";

}  // namespace kavro
