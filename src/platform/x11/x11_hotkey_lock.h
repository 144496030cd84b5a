#pragma once

#include <cstdint>

#include "platform/x11/key_grabs.h"

struct xcb_connection_t;

namespace kavro {

// The display's lock on the hotkeys: the X selection _KAVRO_HOTKEYS_S<screen>
// for the screen $DISPLAY names, the screen whose root window the hotkeys
// grab. The copy that owns it holds every hotkey; the others hold none.
//
// The selection is owned by an unmapped window of a connection of the lock's
// own, since taking it calls for a server timestamp, which comes as an event,
// and the toolkit's connection hands its events to the toolkit alone. The
// connection stays open while the lock is held: the X server frees the
// selection when it closes, however the program ends, also in a crash.
class X11HotKeyLock final {
  public:
    X11HotKeyLock() = default;
    X11HotKeyLock(const X11HotKeyLock&) = delete;
    X11HotKeyLock& operator=(const X11HotKeyLock&) = delete;
    // Lets go of the lock.
    ~X11HotKeyLock();

    // Grabbed once this copy holds the lock, Taken when another copy holds
    // it, Refused when the server cannot be asked. Once is enough: the
    // answer holds until the lock goes.
    x11::KeyGrabber::Outcome take();

  private:
    x11::KeyGrabber::Outcome takeOn(xcb_connection_t* connection, int screen);

    xcb_connection_t* m_connection{nullptr};
};

}  // namespace kavro
