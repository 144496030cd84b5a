#pragma once

#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <chrono>
#include <memory>

#include "platform/x11/xcb_owned.h"

namespace kavro {

// Keeps the toolkit from being woken by every property change of a window
// whose caption changes a hundred times a second. The X server tells each
// change to every client that asked for property events on the window: the
// two caption properties, and the window manager's visible names that follow
// them, four events a tick, each waking the toolkit's event thread and then
// its user-interface thread, only to be dropped.
//
// The relay takes property events off the toolkit's event mask for the window
// and receives them on a connection of its own instead, which it reads at
// most ten times a second. Of what it reads, the toolkit is told only what it
// acts on: the window's state (minimised, maximised, full screen) and its
// frame extents, each as one event sent to the toolkit's own connection, and,
// at most once a second, the server time of the latest change, which the
// toolkit keeps for its requests (input focus, grabs).
class X11PropertyRelay final {
  public:
    // Null when no connection of its own can be had; the toolkit then keeps
    // its property events as before.
    static std::unique_ptr<X11PropertyRelay> create(xcb_connection_t* toolkit,
                                                    const char* displayName, xcb_window_t window);

    X11PropertyRelay(const X11PropertyRelay&) = delete;
    X11PropertyRelay& operator=(const X11PropertyRelay&) = delete;
    // Gives the toolkit its property events back.
    ~X11PropertyRelay();

    xcb_window_t window() const { return m_window; }

  private:
    enum Watched { WmState, NetWmState, NetFrameExtents, WatchedCount };
    X11PropertyRelay(xcb_connection_t* toolkit, XcbConnection own, xcb_window_t window,
                     std::uint32_t toolkitMask);

    // Relays what has come and, where a change had, pauses before reading
    // again; else waits for the next change.
    void read();
    // Reads what has come and tells the toolkit what it acts on; false where
    // nothing had come.
    bool relay();
    void sendToToolkit(xcb_atom_t atom, xcb_timestamp_t time, std::uint8_t state);

    xcb_connection_t* const m_toolkit;
    const XcbConnection m_own;
    const xcb_window_t m_window;
    const std::uint32_t m_toolkitMask;
    std::array<xcb_atom_t, WatchedCount> m_watched{};
    QSocketNotifier m_readable;
    QTimer m_pause;
    // When the toolkit was last told a time.
    std::chrono::steady_clock::time_point m_timeTold{};
};

}  // namespace kavro
