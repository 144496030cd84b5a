#pragma once

#include <memory>

#include "platform/window_caption.h"

class QWidget;

namespace kavro {

// The caption of a window on X11, written straight to its WM_NAME and
// _NET_WM_NAME: the same two properties with the same bytes as the toolkit's
// window title, without its per-call conversions, events and copies. The
// toolkit's window title where that cannot be done (see x11_window_text.h).
std::unique_ptr<WindowCaption> createX11WindowCaption(QWidget& window);

}  // namespace kavro
