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
// Names data/kavro.desktop, so that the desktop finds the icon and entry.
inline const QString kDesktopFileName = QStringLiteral("kavro");

// The caption: time, this separator, the clock (in sec mode, and the weekday).
inline constexpr QChar kCaptionSeparator = u'/';
// The taskbar text: time, this separator, the clock.
inline const QString kTaskbarSeparator = QStringLiteral(" :: ");

// The strip.
inline const QString kZeroTime = QStringLiteral("00:00:00:000");
inline const QString kSecMark = QStringLiteral("  sec");
inline const QString kKeyMark = QStringLiteral("key");
// In Key mode; the letter after '&' works the button.
inline const QString kKeyModeStartCaption = QStringLiteral("&start");
inline const QString kKeyModeStopCaption = QStringLiteral("sto&p");
inline const QString kKeyModeClearCaption = QStringLiteral("&c");
inline const QString kKeyModeRestartCaption = QStringLiteral("&R");

// Lines on standard error, in platform/platform_texts.h's line format.
inline constexpr char kNoHotKeyConnectionText[] = "no X11 connection for hotkeys";
// Followed by ": " and the system's reason.
inline constexpr char kNoSignalPipeText[] = "cannot create the signal pipe";

}  // namespace kavro
