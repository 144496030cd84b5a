#pragma once

#include <memory>

#include "platform/taskbar_text.h"

class QWidget;

namespace kavro {

// The taskbar text of a window on X11: the window's WM_ICON_NAME and
// _NET_WM_ICON_NAME, written at once, with no copy kept in the toolkit. The toolkit's icon text
// where that cannot be done (see x11_window_text.h).
std::unique_ptr<TaskbarText> createX11TaskbarText(QWidget& window);

}  // namespace kavro
