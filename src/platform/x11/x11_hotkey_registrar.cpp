#include "platform/x11/x11_hotkey_registrar.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/error_line.h"
#include "platform/qt/hotkey_owner.h"
#include "platform/virtual_keys.h"
#include "platform/x11/hot_key_grabs.h"
#include "platform/x11/x11_hotkey_lock.h"
#include "platform/x11/x11_keyboard_map_reader.h"
#include "platform/x11/x11_toolkit.h"
#include "platform/x11/xcb_owned.h"

namespace kavro {

namespace {

// Event kinds of the XKB extension, in the second byte of each of its events.
// A few numbers of its protocol do not call for the extension's library.
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;
constexpr std::uint8_t kXkbStateNotify = 2;
// Where a state notice holds the group in use, the layout's index.
constexpr std::size_t kXkbStateNotifyGroupByte = 13;

// The toolkit connects to the screen $DISPLAY names, and so do the grabs.
int defaultScreen() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) return 0;
    std::free(host);
    return screen;
}

class XcbKeyGrabber final : public x11::KeyGrabber {
  public:
    XcbKeyGrabber(xcb_connection_t* connection, xcb_window_t root)
        : m_connection(connection), m_root(root) {}

    std::vector<Outcome> grabKeys(const std::vector<x11::KeyGrab>& grabs) override {
        // Every request goes out before the first check, which waits for the
        // server once for them all, not once per grab.
        std::vector<xcb_void_cookie_t> cookies;
        cookies.reserve(grabs.size());
        for (const x11::KeyGrab& grab : grabs) {
            // Without owner events every event of an active grab goes to the
            // root, also when a window of this program has the focus, so the
            // hotkey never doubles as a key typed into that window.
            // Asynchronous both ways: the grab freezes neither the keyboard
            // nor the pointer.
            cookies.push_back(xcb_grab_key_checked(m_connection, 0, m_root, grab.modifiers,
                                                   grab.key, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
        }
        std::vector<Outcome> outcomes;
        outcomes.reserve(cookies.size());
        for (const xcb_void_cookie_t cookie : cookies) {
            const XcbOwned<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
            if (!error) {
                outcomes.push_back(Outcome::Grabbed);
            } else {
                outcomes.push_back(error->error_code == XCB_ACCESS ? Outcome::Taken
                                                                   : Outcome::Refused);
            }
        }
        return outcomes;
    }

    void ungrabKey(x11::KeyGrab grab) override {
        // Checked, so that an error is not reported by the toolkit as one
        // nobody expected; there is nothing to do about it, so it is dropped
        // unread rather than waited for.
        xcb_discard_reply(
            m_connection,
            xcb_ungrab_key_checked(m_connection, grab.key, m_root, grab.modifiers).sequence);
        xcb_flush(m_connection);
    }

  private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

class X11HotKeyRegistrar final : public HotKeyRegistrar, private QAbstractNativeEventFilter {
  public:
    // The hotkeys are grabbed on the root window of that screen.
    X11HotKeyRegistrar(QWidget& owner, xcb_connection_t* connection, int screen, xcb_window_t root)
        : m_owner(owner),
          m_root(root),
          m_keyboard(connection),
          m_lock(connection, screen, root),
          m_grabber(connection, root),
          m_grabs(m_grabber, m_lock, writeErrorLine) {
        m_grabs.setKeyboardMap(m_keyboard.read());
        m_layoutInUse = m_grabs.keyboardMap().activeLayout;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11HotKeyRegistrar() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool registerHotKey(int index, unsigned modifiers, unsigned virtualKey) override {
        return m_grabs.registerHotKey(index, modifiers, virtualKey);
    }

    bool unregisterHotKey(int index) override { return m_grabs.unregisterHotKey(index); }

    bool holdsHotKeys() override { return m_grabs.holdsHotKeyLock(); }

    void setOnHotKey(std::function<void(int index)> onHotKey) override {
        m_owner.setOnHotKey(std::move(onHotKey));
    }

    std::optional<unsigned> virtualKeyOfScanCode(std::uint32_t scanCode) const override {
        // The toolkit's scan code on X11 is the keycode.
        if (scanCode > 0xFF) return std::nullopt;
        const auto key = static_cast<x11::Keycode>(scanCode);
        const x11::KeyboardMap& map = m_grabs.keyboardMap();
        // Virtual keys of letters are their capitals' character codes.
        if (const std::optional<char> letter = map.letterOfKeycode(key)) {
            return static_cast<unsigned>(*letter);
        }
        return virtualKeyOfKeysym(map.keysymOfKeycode(key));
    }

    void activateOwnerWindow() override { m_owner.activateOwnerWindow(); }

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
        if (type == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
            if (press->event == m_root) {
                // A new map that the server told of before the press holds
                // for it. Its notice and the press may come in one batch
                // (keyboards of different keymaps under sway, a virtual
                // keyboard), before the event loop has read the map; matched
                // against the keys as they were, the press would run the
                // command of the key that sat there before.
                readPendingMap();
                // The command runs once the toolkit has seen the press, and
                // not inside the event filter.
                if (const std::optional<int> index =
                        m_grabs.keyPressed(press->detail, press->state, press->time)) {
                    m_owner.deliver(*index);
                }
            }
        } else if (type == XCB_KEY_RELEASE) {
            const auto* release = reinterpret_cast<const xcb_key_release_event_t*>(event);
            if (release->event == m_root) m_grabs.keyReleased(release->detail, release->time);
        } else if (type == XCB_MAPPING_NOTIFY) {
            // Without XKB the server tells of a new map this way.
            const auto* notify = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
            if (notify->request != XCB_MAPPING_POINTER) scheduleMapRead();
        } else if (m_keyboard.xkbFirstEvent() != 0 && type == m_keyboard.xkbFirstEvent()) {
            // With XKB, which the toolkit uses, the server sends the
            // toolkit's connection these instead of MappingNotify, and a
            // state notice for every change of the modifiers or the group.
            const std::uint8_t xkbType = event->pad0;
            if (xkbType == kXkbNewKeyboardNotify || xkbType == kXkbMapNotify) scheduleMapRead();
            if (xkbType == kXkbStateNotify) {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(event);
                scheduleLayoutChange(bytes[kXkbStateNotifyGroupByte]);
            }
        }
        // The toolkit sees every event as well: it keeps its keyboard state
        // and the time of the last key press, which an activation request to
        // the window manager carries.
        return false;
    }

    // One layout switch brings several notifications; the map is read once
    // they are all in, or at the first press among them.
    void scheduleMapRead() {
        if (m_mapReadPending) return;
        m_mapReadPending = true;
        QMetaObject::invokeMethod(
            &m_calls, [this] { readPendingMap(); }, Qt::QueuedConnection);
    }

    void readPendingMap() {
        if (!m_mapReadPending) return;
        m_mapReadPending = false;
        m_grabs.setKeyboardMap(m_keyboard.read());
        m_layoutInUse = m_grabs.keyboardMap().activeLayout;
    }

    // A group switch leaves the map as it is and brings another of its
    // layouts into use. The grabs move from the event loop, as after a new
    // map; a map read already on its way reads the group as well.
    void scheduleLayoutChange(unsigned layout) {
        if (layout == m_layoutInUse) return;
        m_layoutInUse = layout;
        QMetaObject::invokeMethod(
            &m_calls, [this] { m_grabs.setActiveLayout(m_layoutInUse); }, Qt::QueuedConnection);
    }

    HotKeyOwner m_owner;
    xcb_window_t m_root;
    X11KeyboardMapReader m_keyboard;
    // Let go of after the grabs, which are released as they go.
    X11HotKeyLock m_lock;
    XcbKeyGrabber m_grabber;
    x11::HotKeyGrabs m_grabs;
    bool m_mapReadPending{false};
    // The layout the last notice named, which the grabs follow.
    unsigned m_layoutInUse{0};
    // Queued calls go with the registrar.
    QObject m_calls;
};

}  // namespace

std::unique_ptr<HotKeyRegistrar> createX11HotKeyRegistrar(QWidget& owner) {
    const auto* x11 = toolkitX11();
    if (x11 == nullptr) return nullptr;
    const int screen = defaultScreen();
    const xcb_screen_t* grabbed = screenOfNumber(x11->connection(), screen);
    if (grabbed == nullptr) return nullptr;
    return std::make_unique<X11HotKeyRegistrar>(owner, x11->connection(), screen, grabbed->root);
}

}  // namespace kavro
