/*
 * Opens X connections and looks up atoms, turning failures into exceptions that begin with the
 * caller's name.
 */
#include "platform/x11/x11_own_connection.h"

#include <cstdlib>
#include <stdexcept>

namespace kavro {

// For messages only: with no name given and DISPLAY unset or empty, the result is a phrase, not a
// display to open.
std::string displayName(const std::string& display) {
    if (!display.empty()) return display;
    const char* name = std::getenv("DISPLAY");
    return name && *name ? name : "(DISPLAY is not set)";
}

X11OwnConnection openOwnConnection(const std::string& display, std::string_view who) {
    X11OwnConnection own;
    own.connection.reset(
        xcb_connect(display.empty() ? nullptr : display.c_str(), &own.screenNumber));
    // xcb_connect never returns null; a failed connection is an object in an error state, found
    // only by asking.
    if (xcb_connection_has_error(own.connection.get())) {
        throw std::runtime_error(std::string(who) + ": cannot open the X display " +
                                 displayName(display));
    }
    // For ":1.2" xcb_connect sets screenNumber to 2, which the server may not have.
    const xcb_screen_t* screen = screenOfNumber(own.connection.get(), own.screenNumber);
    if (screen == nullptr) throw std::runtime_error(std::string(who) + ": no such X screen");
    own.root = screen->root;
    return own;
}

void requireAtoms(xcb_connection_t* connection, std::string_view who,
                  std::initializer_list<AtomLookup> lookups) {
    internAtoms(connection, lookups);
    for (const AtomLookup& lookup : lookups) {
        if (*lookup.atom == XCB_ATOM_NONE) {
            throw std::runtime_error(std::string(who) + ": cannot intern " +
                                     std::string(lookup.name));
        }
    }
}

}  // namespace kavro
