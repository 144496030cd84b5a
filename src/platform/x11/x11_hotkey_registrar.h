#pragma once

#include <memory>

#include "platform/hotkey_registrar.h"

class QWidget;

namespace kavro {

// Hotkeys as passive key grabs on the X root window, made over the
// application's own X connection, so that presses arrive on the UI thread
// with every other event. `owner` is the window activateOwnerWindow brings
// forward; it must outlive the registrar. A refused registration writes one
// line to standard error. One copy of the program per display holds the
// hotkeys, the one whose registrar registers first; in every other copy each
// registration is refused, with one line for them all. Null when the
// application does not run on X11, such as on the offscreen platform, or
// when the display has no screen of the number $DISPLAY names.
std::unique_ptr<HotKeyRegistrar> createX11HotKeyRegistrar(QWidget& owner);

}  // namespace kavro
