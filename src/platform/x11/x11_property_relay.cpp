#include "platform/x11/x11_property_relay.h"

#include <chrono>
#include <cstring>
#include <optional>

#include "platform/x11/xcb_owned.h"

namespace kavro {

namespace {

// The longest the toolkit learns of a state change late while the caption
// keeps changing; a change after a quiet spell is told at once.
constexpr std::chrono::milliseconds kPause{100};
// How often the toolkit is told the server time of a change it does not act
// on. Each telling wakes two of its threads; the time it keeps serves the
// requests it makes without an input event of their own (a press or a key
// brings its own time), for which a second's age does not matter.
constexpr std::chrono::milliseconds kTimeEvery{1000};

}  // namespace

std::unique_ptr<X11PropertyRelay> X11PropertyRelay::create(xcb_connection_t* toolkit,
                                                           const char* displayName,
                                                           xcb_window_t window) {
    const XcbOwned<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        toolkit, xcb_get_window_attributes(toolkit, window), nullptr));
    if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE) == 0) {
        return nullptr;
    }
    XcbConnection own(xcb_connect(displayName, nullptr));
    if (xcb_connection_has_error(own.get())) return nullptr;
    // The relay hears of changes before the toolkit stops doing so, so that
    // none falls between the two.
    const std::uint32_t relayMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (!requestSucceeded(own.get(), xcb_change_window_attributes_checked(
                                         own.get(), window, XCB_CW_EVENT_MASK, &relayMask))) {
        return nullptr;
    }
    return std::unique_ptr<X11PropertyRelay>(
        new X11PropertyRelay(toolkit, std::move(own), window, attributes->your_event_mask));
}

X11PropertyRelay::X11PropertyRelay(xcb_connection_t* toolkit, XcbConnection own,
                                   xcb_window_t window, std::uint32_t toolkitMask)
    : m_toolkit(toolkit),
      m_own(std::move(own)),
      m_window(window),
      m_toolkitMask(toolkitMask),
      m_readable(xcb_get_file_descriptor(m_own.get()), QSocketNotifier::Read) {
    internAtoms(m_own.get(), {{&m_watched[WmState], "WM_STATE"},
                              {&m_watched[NetWmState], "_NET_WM_STATE"},
                              {&m_watched[NetFrameExtents], "_NET_FRAME_EXTENTS"}});
    const std::uint32_t quietMask = m_toolkitMask & ~std::uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_change_window_attributes(m_toolkit, m_window, XCB_CW_EVENT_MASK, &quietMask);
    xcb_flush(m_toolkit);

    m_pause.setSingleShot(true);
    m_pause.setInterval(kPause);
    QObject::connect(&m_readable, &QSocketNotifier::activated, &m_readable, [this] { read(); });
    QObject::connect(&m_pause, &QTimer::timeout, &m_readable, [this] { read(); });
}

X11PropertyRelay::~X11PropertyRelay() {
    // The window may be gone already; the toolkit is spared the error then.
    xcb_discard_reply(m_toolkit, xcb_change_window_attributes_checked(
                                     m_toolkit, m_window, XCB_CW_EVENT_MASK, &m_toolkitMask)
                                     .sequence);
    xcb_flush(m_toolkit);
}

void X11PropertyRelay::read() {
    // While changes keep coming, the end of each pause reads them: turning
    // the notifier off and on for each reading would wake the event loop
    // twice more.
    m_readable.setEnabled(false);
    const bool anyChange = relay();
    if (xcb_connection_has_error(m_own.get())) {
        // Without its connection the relay hears nothing more: the toolkit
        // takes its events back.
        xcb_change_window_attributes(m_toolkit, m_window, XCB_CW_EVENT_MASK, &m_toolkitMask);
        xcb_flush(m_toolkit);
        return;
    }
    if (anyChange) {
        m_pause.start();
    } else {
        m_readable.setEnabled(true);
    }
}

bool X11PropertyRelay::relay() {
    std::array<std::optional<std::uint8_t>, WatchedCount> changed;
    std::optional<xcb_property_notify_event_t> latest;
    while (const XcbOwned<xcb_generic_event_t> event{xcb_poll_for_event(m_own.get())}) {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
        latest = *reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        for (std::size_t watched = 0; watched < m_watched.size(); ++watched) {
            if (latest->atom == m_watched[watched]) changed[watched] = latest->state;
        }
    }
    if (!latest) return false;
    bool told = false;
    for (std::size_t watched = 0; watched < m_watched.size(); ++watched) {
        if (!changed[watched]) continue;
        sendToToolkit(m_watched[watched], latest->time, *changed[watched]);
        told = true;
    }
    // Otherwise the latest change itself, for its time, once in a while.
    const auto now = std::chrono::steady_clock::now();
    if (!told && now - m_timeTold >= kTimeEvery) {
        sendToToolkit(latest->atom, latest->time, latest->state);
        told = true;
    }
    if (!told) return true;
    m_timeTold = now;
    xcb_flush(m_toolkit);
    return true;
}

void X11PropertyRelay::sendToToolkit(xcb_atom_t atom, xcb_timestamp_t time, std::uint8_t state) {
    xcb_property_notify_event_t change{};
    change.response_type = XCB_PROPERTY_NOTIFY;
    change.window = m_window;
    change.atom = atom;
    change.time = time;
    change.state = state;
    // Every event goes on the wire as 32 bytes.
    char wire[32] = {};
    static_assert(sizeof(change) <= sizeof(wire));
    std::memcpy(wire, &change, sizeof(change));
    // An empty event mask sends the event to the client that made the
    // window: the toolkit.
    xcb_send_event(m_toolkit, 0, m_window, XCB_EVENT_MASK_NO_EVENT, wire);
}

}  // namespace kavro
