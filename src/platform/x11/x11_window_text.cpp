/*
 * Turns one UTF-8 text into property change requests for a window. write() passes the widget's X
 * window to the derived class's put(), which comes back here through change() and
 * changeLegacyText(). The latter converts the text into the shared buffer m_legacy and then sends
 * it through change() too. Unchecked requests are only queued until write() flushes them, so put()
 * need not flush.
 */
#include "platform/x11/x11_window_text.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include "platform/utf8_prefix.h"
#include "platform/x11/xcb_owned.h"

// Last: Xlib's macros (Bool, Status) break the toolkit's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kavro {

namespace {

constexpr std::size_t kLegacyTextRoom = 128;

}  // namespace

X11TextProperties::X11TextProperties(QWidget& window, const QNativeInterface::QX11Application& x11)
    : m_window(window), m_connection(x11.connection()), m_display(x11.display()) {
    m_legacy.reserve(kLegacyTextRoom);
}

bool X11TextProperties::write(std::string_view text, bool checked) {
    // winId() makes the native window if there is none yet; asking on each write also picks up a
    // changed id.
    const bool taken = put(static_cast<xcb_window_t>(m_window.winId()), text, checked);
    // Checked requests have reached the server already.
    if (!checked) xcb_flush(m_connection);
    return taken;
}

bool X11TextProperties::change(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                               std::uint8_t format, std::uint32_t length, const void* data,
                               bool checked) {
    // True here means only that the request was queued: a refusal would arrive later, as an error
    // event.
    if (!checked) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, format,
                            length, data);
        return true;
    }
    return requestSucceeded(m_connection,
                            xcb_change_property_checked(m_connection, XCB_PROP_MODE_REPLACE, window,
                                                        property, type, format, length, data));
}

bool X11TextProperties::changeLegacyText(xcb_window_t window, xcb_atom_t property,
                                         std::string_view text, bool checked) {
    xcb_atom_t type = XCB_ATOM_STRING;
    std::uint8_t format = 8;
    // Latin-1 goes first and keeps STRING and 8: "é", two bytes in UTF-8, goes out as one.
    if (!utf8ToLatin1(text, m_legacy) && !toCompoundText(text, type, format)) m_legacy.clear();
    return change(window, property, type, format, static_cast<std::uint32_t>(m_legacy.size()),
                  m_legacy.data(), checked);
}

bool X11TextProperties::toCompoundText(std::string_view text, xcb_atom_t& type,
                                       std::uint8_t& format) {
    if (m_display == nullptr) return false;
    QByteArray local =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLocal8Bit();
    char* list[] = {local.data()};
    XTextProperty property{};
    // Only negative results are failures; a positive one counts characters replaced because they
    // could not be converted.
    if (XmbTextListToTextProperty(m_display, list, 1, XStdICCTextStyle, &property) < 0) {
        return false;
    }
    m_legacy.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    type = static_cast<xcb_atom_t>(property.encoding);
    format = static_cast<std::uint8_t>(property.format);
    XFree(property.value);
    // The caller passes a byte count as the length, which is right only for 8-bit items.
    return format == 8;
}

}  // namespace kavro
