#include "platform/x11/x11_window_caption.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <string>

#include "platform/qt/qt_window_caption.h"
#include "platform/utf8_prefix.h"
#include "platform/x11/x11_property_relay.h"
#include "platform/x11/x11_window_text.h"
#include "platform/x11/xcb_owned.h"

// Last: Xlib's macros (Bool, Status) break the toolkit's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kavro {

namespace {

// WM_NAME and _NET_WM_NAME, with the relay that keeps the echoes of their
// writes from the toolkit.
class CaptionProperties final : public X11TextProperties {
  public:
    CaptionProperties(QWidget& window, const QNativeInterface::QX11Application& x11)
        : X11TextProperties(window, x11.connection()), m_display(x11.display()) {
        internAtoms(x11.connection(),
                    {{&m_netWmName, "_NET_WM_NAME"}, {&m_utf8String, "UTF8_STRING"}});
        // The caption is written up to a hundred times a second; the buffer
        // keeps its room, so that no write allocates.
        m_legacy.reserve(128);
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
                connection(), m_display != nullptr ? DisplayString(m_display) : nullptr, window);
        }
        // WM_NAME as the toolkit writes it: Latin-1 where the text allows it,
        // the compound text of the X11 standard otherwise.
        xcb_atom_t legacyType = XCB_ATOM_STRING;
        std::uint8_t legacyFormat = 8;
        if (!utf8ToLatin1(text, m_legacy) && !compoundText(text, legacyType, legacyFormat)) {
            m_legacy.clear();
        }
        const bool legacyTaken =
            change(window, XCB_ATOM_WM_NAME, legacyType, legacyFormat,
                   static_cast<std::uint32_t>(m_legacy.size()), m_legacy.data(), checked);
        const bool taken = change(window, m_netWmName, m_utf8String, 8,
                                  static_cast<std::uint32_t>(text.size()), text.data(), checked);
        return legacyTaken && taken;
    }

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

    Display* const m_display;
    xcb_atom_t m_netWmName{};
    xcb_atom_t m_utf8String{};
    std::string m_legacy;
    // Keeps the echoes of these writes from the toolkit.
    xcb_window_t m_relayedWindow{XCB_WINDOW_NONE};
    std::unique_ptr<X11PropertyRelay> m_relay;
};

}  // namespace

std::unique_ptr<WindowCaption> createX11WindowCaption(QWidget& window) {
    return createX11WindowText<WindowCaption, QtWindowCaption, CaptionProperties>(window);
}

}  // namespace kavro
