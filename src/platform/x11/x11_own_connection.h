#pragma once

#include <xcb/xcb.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/x11/xcb_owned.h"

namespace kavro {

// The X display as messages name it: the name given, else $DISPLAY's.
std::string displayName(const std::string& display);

// A connection of its own to an X display, for a thread that must never wait
// for the toolkit's, with the screen that the display's name chose.
struct X11OwnConnection {
    XcbConnection connection;
    int screenNumber{};
    xcb_window_t root{};
};

// Opens display, such as ":1"; empty means $DISPLAY. Throws
// std::runtime_error, its message begun with who, when the display cannot be
// opened or has no such screen.
X11OwnConnection openOwnConnection(const std::string& display, std::string_view who);

// The atoms of the names, with one wait (internAtoms); throws
// std::runtime_error, its message begun with who and naming the first name
// the server gives no atom for.
void requireAtoms(xcb_connection_t* connection, std::string_view who,
                  std::initializer_list<AtomLookup> lookups);

}  // namespace kavro
