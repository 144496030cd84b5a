#pragma once

#include <memory>

#include "platform/taskbar_text.h"

class QWidget;

namespace kavro {

// The taskbar text of a window on X11: the window's _NET_WM_ICON_NAME,
// written at once, with no copy kept in the toolkit. Null when the
// application does not run on X11.
std::unique_ptr<TaskbarText> createX11TaskbarText(QWidget& window);

}  // namespace kavro
