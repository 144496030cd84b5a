#pragma once

#include <xcb/xcb.h>

#include <cstdint>

#include "platform/x11/keyboard_map.h"

namespace kavro {

// Reads the keyboard as the hotkeys need it from the server: the core map and
// modifier map, and through XKB the layouts with the one in use. The core map
// alone cannot tell them: it holds the letters of two layouts at most, and
// never says which of them is in use.
class X11KeyboardMapReader final {
  public:
    explicit X11KeyboardMapReader(xcb_connection_t* connection);

    // Errors are taken here, not left for the toolkit to print. A map that
    // cannot be read is an empty one, on which no hotkey has a key; without
    // XKB the map has no layouts of its own.
    x11::KeyboardMap read() const;

    // The code of XKB's first event, whose second byte tells the kind of
    // event; 0 when the server has no XKB.
    std::uint8_t xkbFirstEvent() const { return m_xkbFirstEvent; }

  private:
    void readLayouts(x11::KeyboardMap& map) const;

    xcb_connection_t* m_connection;
    std::int32_t m_keyboard{-1};
    std::uint8_t m_xkbFirstEvent{0};
};

}  // namespace kavro
