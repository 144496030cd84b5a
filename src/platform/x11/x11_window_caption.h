#pragma once

#include <memory>

#include "platform/window_caption.h"

class QWidget;

namespace kavro {

// The caption of a window on X11, written straight to its WM_NAME and
// _NET_WM_NAME: the same two properties with the same bytes as the toolkit's
// window title, without its per-call conversions, events and copies. Null
// when the application does not run on X11.
std::unique_ptr<WindowCaption> createX11WindowCaption(QWidget& window);

}  // namespace kavro
