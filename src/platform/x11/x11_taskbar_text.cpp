#include "platform/x11/x11_taskbar_text.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "platform/qt/qt_taskbar_text.h"
#include "platform/x11/xcb_owned.h"

namespace kavro {

namespace {

class X11TaskbarText final : public QtTaskbarText {
  public:
    X11TaskbarText(QWidget& window, xcb_connection_t* connection)
        : QtTaskbarText(window),
          m_connection(connection),
          m_iconName(internAtom(connection, "_NET_WM_ICON_NAME")),
          m_utf8String(internAtom(connection, "UTF8_STRING")) {}

    void set(std::string_view text) override {
        // The toolkit's own copy is left alone: the caption no longer goes
        // through the toolkit, so nothing makes it write that copy again.
        if (m_iconName == XCB_ATOM_NONE || m_utf8String == XCB_ATOM_NONE) {
            QtTaskbarText::set(text);
            return;
        }
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(window().winId()), m_iconName, m_utf8String,
                            8, static_cast<std::uint32_t>(text.size()), text.data());
        xcb_flush(m_connection);
    }

  private:
    xcb_connection_t* const m_connection;
    const xcb_atom_t m_iconName;
    const xcb_atom_t m_utf8String;
};

}  // namespace

std::unique_ptr<TaskbarText> createX11TaskbarText(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return nullptr;
    return std::make_unique<X11TaskbarText>(window, x11->connection());
}

}  // namespace kavro
