#pragma once

#include <memory>

#include "platform/window_images.h"

class QWidget;

namespace kavro {

// Pictures kept as pixmaps of the X server and copied into the widget's
// place in its X window on the toolkit's own connection, so that they are
// drawn in order with the toolkit's own requests. Null off X11.
std::unique_ptr<WindowImages> createX11WindowImages(QWidget& widget);

}  // namespace kavro
