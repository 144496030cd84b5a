#include "platform/x11/x11_window_caption.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <cstring>
#include <string>

#include "platform/qt/qt_window_caption.h"
#include "platform/utf8_prefix.h"
#include "platform/x11/x11_property_relay.h"
#include "platform/x11/xcb_owned.h"

// Last: Xlib's macros (Bool, Status) break the toolkit's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kavro {

namespace {

class X11WindowCaption final : public WindowCaption {
  public:
    X11WindowCaption(QWidget& window, xcb_connection_t* connection, Display* display)
        : m_window(window),
          m_connection(connection),
          m_display(display),
          m_netWmName(internAtom(connection, "_NET_WM_NAME")),
          m_utf8String(internAtom(connection, "UTF8_STRING")),
          m_fallback(window) {
        // The caption is written up to a hundred times a second; the buffer
        // keeps its room, so that no write allocates.
        m_legacy.reserve(128);
    }

    void set(std::string_view text) override {
        if (m_refused || m_netWmName == XCB_ATOM_NONE || m_utf8String == XCB_ATOM_NONE) {
            m_fallback.set(text);
            return;
        }
        const auto window = static_cast<xcb_window_t>(m_window.winId());
        if (window != m_relayedWindow) {
            m_relayedWindow = window;
            m_relay.reset();
            m_relay = X11PropertyRelay::create(
                m_connection, m_display != nullptr ? DisplayString(m_display) : nullptr, window);
        }
        // WM_NAME as the toolkit writes it: Latin-1 where the text allows it,
        // the compound text of the X11 standard otherwise.
        xcb_atom_t legacyType = XCB_ATOM_STRING;
        std::uint8_t legacyFormat = 8;
        if (!utf8ToLatin1(text, m_legacy) && !compoundText(text, legacyType, legacyFormat)) {
            m_legacy.clear();
        }
        const auto legacyLength = static_cast<std::uint32_t>(m_legacy.size());
        const auto length = static_cast<std::uint32_t>(text.size());
        if (!m_checked) {
            // The first writes are checked: a server that refuses them leaves
            // the caption to the toolkit. Later writes are the same requests
            // on the same window, and a check of each would cost a round trip
            // a hundred times a second.
            m_checked = true;
            const bool legacyTaken = isTaken(xcb_change_property_checked(
                m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, legacyType,
                legacyFormat, legacyLength, m_legacy.data()));
            const bool taken = isTaken(
                xcb_change_property_checked(m_connection, XCB_PROP_MODE_REPLACE, window,
                                            m_netWmName, m_utf8String, 8, length, text.data()));
            if (!legacyTaken || !taken) {
                m_refused = true;
                m_fallback.set(text);
            }
            return;
        }
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            legacyType, legacyFormat, legacyLength, m_legacy.data());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_netWmName, m_utf8String,
                            8, length, text.data());
        xcb_flush(m_connection);
    }

  private:
    bool isTaken(xcb_void_cookie_t cookie) { return requestSucceeded(m_connection, cookie); }

    // Text beyond Latin-1 (a clock or weekday in another script) becomes
    // compound text through the locale, as the toolkit makes it.
    bool compoundText(std::string_view text, xcb_atom_t& type, std::uint8_t& format) {
        if (m_display == nullptr) return false;
        QByteArray local =
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLocal8Bit();
        char* list[] = {local.data()};
        XTextProperty property{};
        if (XmbTextListToTextProperty(m_display, list, 1, XStdICCTextStyle, &property) < 0) {
            return false;
        }
        m_legacy.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        type = static_cast<xcb_atom_t>(property.encoding);
        format = static_cast<std::uint8_t>(property.format);
        XFree(property.value);
        return format == 8;
    }

    QWidget& m_window;
    xcb_connection_t* const m_connection;
    Display* const m_display;
    const xcb_atom_t m_netWmName;
    const xcb_atom_t m_utf8String;
    QtWindowCaption m_fallback;
    std::string m_legacy;
    bool m_checked{false};
    bool m_refused{false};
    // Keeps the echoes of these writes from the toolkit.
    xcb_window_t m_relayedWindow{XCB_WINDOW_NONE};
    std::unique_ptr<X11PropertyRelay> m_relay;
};

}  // namespace

std::unique_ptr<WindowCaption> createX11WindowCaption(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return nullptr;
    return std::make_unique<X11WindowCaption>(window, x11->connection(), x11->display());
}

}  // namespace kavro
