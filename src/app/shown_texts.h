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

// The command line's answers, written before anything else starts.
inline constexpr char kUsageText[] =
    "Usage: kavro [-h | --help] [--version]\n"
    "\n"
    "Kavro is a small stopwatch strip that stays on top of other windows, for X11\n"
    "desktops and XWayland. Its buttons, menu and hotkeys start, stop, restart and\n"
    "clear the watch; the hotkeys work in any application.\n"
    "\n"
    "Options:\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Settings: kavro.ini next to the program; for an installed copy (one in a bin\n"
    "folder) $XDG_CONFIG_HOME/kavro/kavro.ini, by default ~/.config/kavro/kavro.ini.\n";
// Followed by the version.
inline constexpr char kVersionLineStart[] = "kavro ";
// %s is the argument refused.
inline constexpr char kUnknownOptionFormat[] = "unknown option \"%s\"; see kavro --help";

// Lines on standard error, in platform/platform_texts.h's line format.
inline constexpr char kNoHotKeyConnectionText[] = "no X11 connection for hotkeys";
// Followed by ": " and the system's reason.
inline constexpr char kNoSignalPipeText[] = "cannot create the signal pipe";

}  // namespace kavro
