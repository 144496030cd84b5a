/*
 * Sends a window's text as X11 property requests: write() gives the window's id to the subclass's
 * put(), which can send each property through change().
 */
#include "platform/x11/x11_window_text.h"

#include <QWidget>

#include "platform/x11/xcb_owned.h"

namespace kavro {

bool X11TextProperties::write(std::string_view text, bool checked) {
    // Asked for at each write, since Qt may give a widget a new native window during its life.
    const bool taken = put(static_cast<xcb_window_t>(m_window.winId()), text, checked);
    // Checked requests have reached the server already.
    if (!checked) xcb_flush(m_connection);
    return taken;
}

bool X11TextProperties::change(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                               std::uint8_t format, std::uint32_t length, const void* data,
                               bool checked) {
    if (!checked) {
        // Here true means only that the request was queued; an error would arrive later as an
        // event.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, format,
                            length, data);
        return true;
    }
    return requestSucceeded(m_connection,
                            xcb_change_property_checked(m_connection, XCB_PROP_MODE_REPLACE, window,
                                                        property, type, format, length, data));
}

}  // namespace kavro
