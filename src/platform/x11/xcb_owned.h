#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace kavro {

// Replies, errors and events of xcb, which the caller frees with free().
struct XcbFree {
    void operator()(void* memory) const noexcept { std::free(memory); }
};
template <typename T>
using XcbOwned = std::unique_ptr<T, XcbFree>;

// A connection of its own to the X server, closed with its owner.
struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const noexcept { xcb_disconnect(connection); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

// One atom to look up, and where it goes.
struct AtomLookup {
    xcb_atom_t* atom;
    std::string_view name;
};

// The atom of every name, or XCB_ATOM_NONE where the server gives none. All
// the requests go out before the first answer is read, so the lookups cost
// one wait for the server, not one each.
inline void internAtoms(xcb_connection_t* connection, std::initializer_list<AtomLookup> lookups) {
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(lookups.size());
    for (const AtomLookup& lookup : lookups) {
        cookies.push_back(xcb_intern_atom(
            connection, 0, static_cast<std::uint16_t>(lookup.name.size()), lookup.name.data()));
    }
    auto cookie = cookies.begin();
    for (const AtomLookup& lookup : lookups) {
        const XcbOwned<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, *cookie++, nullptr));
        *lookup.atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
}

// The same for one name.
inline xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    xcb_atom_t atom{};
    internAtoms(connection, {{&atom, name}});
    return atom;
}

// The screen of that number, or null when the display has none such.
inline const xcb_screen_t* screenOfNumber(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; number > 0 && screens.rem > 0; --number) xcb_screen_next(&screens);
    return number == 0 && screens.rem > 0 ? screens.data : nullptr;
}

// Whether the server carried out a checked request without an error.
inline bool requestSucceeded(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    return XcbOwned<xcb_generic_error_t>(xcb_request_check(connection, cookie)) == nullptr;
}

}  // namespace kavro
