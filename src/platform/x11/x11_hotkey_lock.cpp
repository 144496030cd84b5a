#include "platform/x11/x11_hotkey_lock.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/x11/xcb_owned.h"

namespace kavro {

namespace {

constexpr char kLockSelectionPrefix[] = "_KAVRO_HOTKEYS_S";

using Outcome = x11::KeyGrabber::Outcome;

bool succeeded(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    return XcbOwned<xcb_generic_error_t>(xcb_request_check(connection, cookie)) == nullptr;
}

// Nobody else's requests run between asking who owns the selection and
// taking it, or two copies could both find it free and both take it: a
// selection goes to whoever sets it last.
class ServerGrab final {
  public:
    explicit ServerGrab(xcb_connection_t* connection) : m_connection(connection) {
        m_grabbed = succeeded(m_connection, xcb_grab_server_checked(m_connection));
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;
    ~ServerGrab() {
        if (m_grabbed) succeeded(m_connection, xcb_ungrab_server_checked(m_connection));
    }
    bool grabbed() const { return m_grabbed; }

  private:
    xcb_connection_t* m_connection;
    bool m_grabbed{false};
};

// A server timestamp from a property change on the window: the server stamps
// its notice with the time it made the change. The notice is queued by the
// time the change's check returns, since the server sends it first, so this
// never waits, which matters while the server is grabbed.
std::optional<xcb_timestamp_t> serverTime(xcb_connection_t* connection, xcb_window_t window,
                                          xcb_atom_t property) {
    if (!succeeded(connection,
                   xcb_change_property_checked(connection, XCB_PROP_MODE_APPEND, window, property,
                                               XCB_ATOM_STRING, 8, 0, nullptr))) {
        return std::nullopt;
    }
    while (const XcbOwned<xcb_generic_event_t> event{xcb_poll_for_queued_event(connection)}) {
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (notify->window == window && notify->atom == property) return notify->time;
    }
    return std::nullopt;
}

std::optional<xcb_window_t> ownerOf(xcb_connection_t* connection, xcb_atom_t selection) {
    xcb_generic_error_t* error = nullptr;
    const XcbOwned<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), &error));
    std::free(error);
    if (!reply) return std::nullopt;
    return reply->owner;
}

std::optional<xcb_atom_t> atomNamed(xcb_connection_t* connection, const std::string& name) {
    xcb_generic_error_t* error = nullptr;
    const XcbOwned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        &error));
    std::free(error);
    if (!reply) return std::nullopt;
    return reply->atom;
}

}  // namespace

X11HotKeyLock::~X11HotKeyLock() {
    if (m_connection != nullptr) xcb_disconnect(m_connection);
}

Outcome X11HotKeyLock::take() {
    if (m_connection != nullptr) return Outcome::Grabbed;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const Outcome outcome =
        xcb_connection_has_error(connection) != 0 ? Outcome::Refused : takeOn(connection, screen);
    // A copy without the lock has no use for the connection.
    if (outcome == Outcome::Grabbed) {
        m_connection = connection;
    } else {
        xcb_disconnect(connection);
    }
    return outcome;
}

Outcome X11HotKeyLock::takeOn(xcb_connection_t* connection, int screen) {
    const std::optional<xcb_atom_t> atom =
        atomNamed(connection, kLockSelectionPrefix + std::to_string(screen));
    if (!atom) return Outcome::Refused;
    const xcb_atom_t selection = *atom;

    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screen > 0 && roots.rem > 1; --screen) xcb_screen_next(&roots);
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (!succeeded(connection, xcb_create_window_checked(
                                   connection, XCB_COPY_FROM_PARENT, window, roots.data->root, -1,
                                   -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                                   XCB_CW_EVENT_MASK, &eventMask))) {
        return Outcome::Refused;
    }

    const ServerGrab grab(connection);
    if (!grab.grabbed()) return Outcome::Refused;
    // Taken while the server is grabbed, the time is later than any change
    // of the selection so far, so the server cannot turn it down as stale.
    const std::optional<xcb_timestamp_t> time = serverTime(connection, window, selection);
    if (!time) return Outcome::Refused;
    const std::optional<xcb_window_t> ownerBefore = ownerOf(connection, selection);
    if (!ownerBefore) return Outcome::Refused;
    if (*ownerBefore != XCB_NONE) return Outcome::Taken;
    if (!succeeded(connection,
                   xcb_set_selection_owner_checked(connection, window, selection, *time))) {
        return Outcome::Refused;
    }
    // The server ignores a set it finds too early or too late without an
    // error, so only the owner it names now tells.
    const std::optional<xcb_window_t> ownerAfter = ownerOf(connection, selection);
    return ownerAfter == window ? Outcome::Grabbed : Outcome::Refused;
}

}  // namespace kavro
