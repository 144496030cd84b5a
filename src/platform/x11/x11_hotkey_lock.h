#pragma once

#include <cstdint>

#include "platform/x11/hot_key_lock.h"

struct xcb_connection_t;

namespace kavro {

// The display's lock on the hotkeys: the X selection _KAVRO_HOTKEYS_S<screen>
// for the screen $DISPLAY names, the screen whose root window the hotkeys
// grab. The copy that owns it holds every hotkey; the others hold none.
//
// The selection is owned by an unmapped window on the connection the hotkeys
// are grabbed on, the toolkit's: the X server frees the selection when the
// window goes with the lock, and when the connection closes, however the
// program ends, also in a crash. Every request is checked, so that none of
// the lock's errors reaches the toolkit as one nobody expected.
class X11HotKeyLock final : public x11::HotKeyLock {
  public:
    // For the screen of that number, whose root window is given.
    X11HotKeyLock(xcb_connection_t* connection, int screen, std::uint32_t root)
        : m_connection(connection), m_screen(screen), m_root(root) {}
    // Lets go of the lock.
    ~X11HotKeyLock() override;

    // Refused also when the server cannot be asked.
    Outcome take() override;

  private:
    Outcome takeFor(std::uint32_t window, std::uint32_t selection);

    xcb_connection_t* m_connection;
    int m_screen;
    std::uint32_t m_root;
    // The selection's owner while this copy holds the lock, else none (0).
    std::uint32_t m_window{0};
};

}  // namespace kavro
