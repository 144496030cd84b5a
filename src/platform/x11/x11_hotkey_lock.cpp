#include "platform/x11/x11_hotkey_lock.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/x11/xcb_owned.h"

namespace kavro {

namespace {

constexpr char kLockSelectionPrefix[] = "_KAVRO_HOTKEYS_S";

using Outcome = x11::HotKeyLock::Outcome;

// Nobody else's requests run between asking who owns the selection and
// taking it, or two copies could both find it free and both take it: a
// selection goes to whoever sets it last.
class ServerGrab final {
  public:
    explicit ServerGrab(xcb_connection_t* connection) : m_connection(connection) {
        m_grabbed = requestSucceeded(m_connection, xcb_grab_server_checked(m_connection));
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;
    ~ServerGrab() {
        if (m_grabbed) requestSucceeded(m_connection, xcb_ungrab_server_checked(m_connection));
    }
    bool grabbed() const { return m_grabbed; }

  private:
    xcb_connection_t* m_connection;
    bool m_grabbed{false};
};

std::optional<xcb_window_t> ownerOf(xcb_connection_t* connection, xcb_atom_t selection) {
    xcb_generic_error_t* error = nullptr;
    const XcbOwned<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), &error));
    std::free(error);
    if (!reply) return std::nullopt;
    return reply->owner;
}

std::optional<xcb_atom_t> atomNamed(xcb_connection_t* connection, const std::string& name) {
    const xcb_atom_t atom = internAtom(connection, name);
    if (atom == XCB_ATOM_NONE) return std::nullopt;
    return atom;
}

void destroyWindow(xcb_connection_t* connection, xcb_window_t window) {
    requestSucceeded(connection, xcb_destroy_window_checked(connection, window));
}

}  // namespace

X11HotKeyLock::~X11HotKeyLock() {
    if (m_window != XCB_NONE) destroyWindow(m_connection, m_window);
}

Outcome X11HotKeyLock::take() {
    if (m_window != XCB_NONE) return Outcome::Held;
    const std::optional<xcb_atom_t> selection =
        atomNamed(m_connection, kLockSelectionPrefix + std::to_string(m_screen));
    if (!selection) return Outcome::Refused;
    const xcb_window_t window = xcb_generate_id(m_connection);
    if (!requestSucceeded(m_connection,
                          xcb_create_window_checked(
                              m_connection, XCB_COPY_FROM_PARENT, window, m_root, -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr))) {
        return Outcome::Refused;
    }
    const Outcome outcome = takeFor(window, *selection);
    // A copy without the lock has no use for the window.
    if (outcome == Outcome::Held) {
        m_window = window;
    } else {
        destroyWindow(m_connection, window);
    }
    return outcome;
}

Outcome X11HotKeyLock::takeFor(xcb_window_t window, xcb_atom_t selection) {
    const ServerGrab grab(m_connection);
    if (!grab.grabbed()) return Outcome::Refused;
    const std::optional<xcb_window_t> ownerBefore = ownerOf(m_connection, selection);
    if (!ownerBefore) return Outcome::Refused;
    if (*ownerBefore != XCB_NONE) return Outcome::TakenByAnotherCopy;
    // Taken at the server's present time: with the server grabbed, that is
    // later than any change of the selection so far, so the server cannot
    // turn the take down as stale.
    if (!requestSucceeded(m_connection, xcb_set_selection_owner_checked(
                                            m_connection, window, selection, XCB_CURRENT_TIME))) {
        return Outcome::Refused;
    }
    // The server ignores a set it finds too early or too late without an
    // error, so only the owner it names now tells.
    const std::optional<xcb_window_t> ownerAfter = ownerOf(m_connection, selection);
    return ownerAfter == window ? Outcome::Held : Outcome::Refused;
}

}  // namespace kavro
