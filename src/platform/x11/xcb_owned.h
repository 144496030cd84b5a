#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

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

// The atom of the name, or XCB_ATOM_NONE when the server gives none.
inline xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    const XcbOwned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the server carried out a checked request without an error.
inline bool requestSucceeded(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    return XcbOwned<xcb_generic_error_t>(xcb_request_check(connection, cookie)) == nullptr;
}

}  // namespace kavro
