#include "platform/x11/x11_window_caption.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>

#include "platform/qt/qt_window_caption.h"
#include "platform/x11/x11_property_relay.h"
#include "platform/x11/x11_window_text.h"
#include "platform/x11/xcb_owned.h"

// Last: Xlib's macros (Bool, Status) break the toolkit's headers.
#include <X11/Xlib.h>

namespace kavro {

namespace {

// WM_NAME and _NET_WM_NAME, with the relay that keeps the echoes of their
// writes from the toolkit.
class CaptionProperties final : public X11TextProperties {
  public:
    CaptionProperties(QWidget& window, const QNativeInterface::QX11Application& x11)
        : X11TextProperties(window, x11) {
        internAtoms(x11.connection(),
                    {{&m_netWmName, "_NET_WM_NAME"}, {&m_utf8String, "UTF8_STRING"}});
    }

    bool isUsable() const override {
        return m_netWmName != XCB_ATOM_NONE && m_utf8String != XCB_ATOM_NONE;
    }

  private:
    bool put(xcb_window_t window, std::string_view text, bool checked) override {
        if (window != m_relayedWindow) {
            m_relayedWindow = window;
            m_relay.reset();
            m_relay = X11PropertyRelay::create(
                connection(), display() != nullptr ? DisplayString(display()) : nullptr, window);
        }
        const bool legacyTaken = changeLegacyText(window, XCB_ATOM_WM_NAME, text, checked);
        const bool taken = change(window, m_netWmName, m_utf8String, 8,
                                  static_cast<std::uint32_t>(text.size()), text.data(), checked);
        return legacyTaken && taken;
    }

    xcb_atom_t m_netWmName{};
    xcb_atom_t m_utf8String{};
    // Keeps the echoes of these writes from the toolkit.
    xcb_window_t m_relayedWindow{XCB_WINDOW_NONE};
    std::unique_ptr<X11PropertyRelay> m_relay;
};

}  // namespace

std::unique_ptr<WindowCaption> createX11WindowCaption(QWidget& window) {
    return createX11WindowText<WindowCaption, QtWindowCaption, CaptionProperties>(window);
}

}  // namespace kavro
