#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <cstdint>
#include <functional>
#include <utility>

namespace kavro {

// Tells when a program on the toolkit's X connection has handled every event
// that the server sent it up to a given moment, and run every call that those
// events queued. A test that asserts that a key press did not come must know
// first that it would have come by then; a fixed wait cannot tell, since a
// loaded machine may hold the program up for longer.
//
// At that moment the sentinel sends a window of its own a client message. The
// server sends a client its events in the order it makes them, so the message
// comes in after every event made before the server took the request: after
// the key events of an xdotool that has returned, say, since the server has
// handled its fake input by then. The call that the event filter queues on
// seeing the message runs after every call that the earlier events queued (the
// registrars deliver presses so), since the event loop runs queued calls in
// the order they were queued.
class X11EventSentinel final : private QAbstractNativeEventFilter {
  public:
    explicit X11EventSentinel(xcb_connection_t* connection)
        : m_connection(connection), m_window(xcb_generate_id(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(connection);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    X11EventSentinel(const X11EventSentinel&) = delete;
    X11EventSentinel& operator=(const X11EventSentinel&) = delete;
    ~X11EventSentinel() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

    // Runs each time the program has caught up with a message sent.
    void setOnCaughtUp(std::function<void()> onCaughtUp) { m_onCaughtUp = std::move(onCaughtUp); }

    // Sends the message; returns its number, which caughtUp() reaches once
    // the program has caught up with the server as of now.
    std::uint32_t send() {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_window;
        message.type = XCB_ATOM_CARDINAL;
        message.data.data32[0] = ++m_sent;
        // With no event mask the server sends the event to the client that
        // made the window: this one.
        xcb_send_event(m_connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
        return m_sent;
    }

    // The number of the latest message the program has caught up with.
    std::uint32_t caughtUp() const { return m_caughtUp; }

  private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->window != m_window) return false;
        const std::uint32_t number = client->data.data32[0];
        QMetaObject::invokeMethod(
            &m_calls,
            [this, number] {
                m_caughtUp = number;
                if (m_onCaughtUp) m_onCaughtUp();
            },
            Qt::QueuedConnection);
        return true;  // the toolkit has no use for it
    }

    xcb_connection_t* const m_connection;
    const xcb_window_t m_window;
    std::uint32_t m_sent{0};
    std::uint32_t m_caughtUp{0};
    std::function<void()> m_onCaughtUp;
    // Calls still queued go with the sentinel.
    QObject m_calls;
};

}  // namespace kavro
