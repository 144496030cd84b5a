#pragma once

#include <QGuiApplication>

namespace kavro {

// The toolkit's X11 side, with its connection to the X server; null when the
// application does not run on X11, such as on the offscreen platform, or
// before the application object is made.
inline const QNativeInterface::QX11Application* toolkitX11() {
    if (qGuiApp == nullptr) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr && x11->connection() != nullptr ? x11 : nullptr;
}

}  // namespace kavro
