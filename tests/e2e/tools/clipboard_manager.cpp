// A minimal clipboard manager for the end-to-end tests. It owns the
// CLIPBOARD_MANAGER selection; when a program that owns the clipboard is
// about to exit, it asks (SAVE_TARGETS) to have its text saved. This manager
// then fetches the clipboard's text, prints it to standard output as one
// line of hex digits, and confirms, so the exiting program can go.
//
// With --confirm-at-once it confirms without fetching anything, as Weston's
// bridge to XWayland does, which fetches the text only when a Wayland program
// pastes it.
//
// It prints "ready" once it owns the selection.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// XCB allocates replies and events with malloc, so they have to go back through free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Creates the atom if the server does not know it yet, and blocks until the server answers. A
// failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::string(name).size()), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Returns the next event of the given type, which the caller has to free, or null once the
// connection breaks. Events of other types that arrive meanwhile are dropped. The mask removes the
// top bit, which the server sets on events sent by another client, as a SelectionNotify is.
xcb_generic_event_t* waitFor(xcb_connection_t* connection, std::uint8_t type) {
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & 0x7F) == type) return event;
        std::free(event);
    }
    return nullptr;
}

// Asks the clipboard's owner to store its text in the given property of our window, then reads it
// from there. Returns "-" if that fails and an empty string for empty text; the UTF-8 text "hé"
// gives "68C3A9".
std::string fetchClipboardText(xcb_connection_t* connection, xcb_window_t window,
                               xcb_atom_t clipboard, xcb_atom_t utf8, xcb_atom_t property) {
    xcb_convert_selection(connection, window, clipboard, utf8, property, XCB_CURRENT_TIME);
    // Without the flush the request could stay in the output buffer while waitFor blocks for its
    // answer.
    xcb_flush(connection);
    const Reply<xcb_generic_event_t> notify(waitFor(connection, XCB_SELECTION_NOTIFY));
    const auto* selection = reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get());
    if (selection == nullptr || selection->property == xcb_atom_t{XCB_ATOM_NONE}) return "-";
    // The 1 deletes the property once it has been read to its end. The length counts units of four
    // bytes, so up to 262144 bytes are read.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
        nullptr));
    if (!reply) return "-";
    // Unsigned, so that a byte such as C3 is not sign-extended and prints as two digits.
    const auto* bytes = static_cast<const unsigned char*>(xcb_get_property_value(reply.get()));
    std::string hex;
    char digits[3];
    for (int i = 0; i < xcb_get_property_value_length(reply.get()); ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        hex += digits;
    }
    return hex;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool confirmAtOnce = argc > 1 && std::strcmp(argv[1], "--confirm-at-once") == 0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const xcb_atom_t manager = atom(connection, "CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = atom(connection, "SAVE_TARGETS");
    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t property = atom(connection, "KAVRO_TEST_SAVED");
    xcb_set_selection_owner(connection, window, manager, XCB_CURRENT_TIME);
    xcb_flush(connection);
    std::puts("ready");
    std::fflush(stdout);

    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const Reply<xcb_generic_event_t> owned(event);
        if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) continue;
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        xcb_selection_notify_event_t answer{};
        answer.response_type = XCB_SELECTION_NOTIFY;
        answer.time = request->time;
        answer.requestor = request->requestor;
        answer.selection = request->selection;
        answer.target = request->target;
        answer.property = XCB_ATOM_NONE;
        if (request->selection == manager && request->target == saveTargets) {
            if (confirmAtOnce) {
                std::puts("confirmed");
            } else {
                std::printf(
                    "saved %s\n",
                    fetchClipboardText(connection, window, clipboard, utf8, property).c_str());
            }
            std::fflush(stdout);
            answer.property = request->property;
        }
        xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&answer));
        xcb_flush(connection);
    }
    return 0;
}
