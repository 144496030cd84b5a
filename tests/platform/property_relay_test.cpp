#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/x11_property_relay.h"
#include "platform/x11/xcb_owned.h"
#include "support/x11_test_processes.h"
#include "support/xvfb_test_main.h"

// The property relay around a real toolkit window, on a private Xvfb with
// openbox managing the window. The program's main also runs the tests of
// x11_window_text_test.cpp, which want the same toolkit.

namespace kavro {
namespace {

xcb_connection_t* toolkitConnection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Counts the property events of one window that reach the toolkit, whatever
// the property: the window manager answers each caption change with changes
// of its own, and any of them may be the latest one that the relay passes on.
class PropertyEventCounter final : public QAbstractNativeEventFilter {
  public:
    explicit PropertyEventCounter(xcb_window_t window) : m_window(window) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PropertyEventCounter() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    int seen() const { return m_seen; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window == m_window) ++m_seen;
        return false;
    }

  private:
    const xcb_window_t m_window;
    int m_seen{0};
};

class PropertyRelayTest : public testing::Test {
  protected:
    void SetUp() override {
        window.resize(120, 20);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        relay = X11PropertyRelay::create(toolkitConnection(), nullptr, windowId());
        ASSERT_TRUE(relay);
    }

    xcb_window_t windowId() const { return static_cast<xcb_window_t>(window.winId()); }

    // A caption change, as the strip writes them, from another connection.
    void writeCaption(int number) {
        const std::string text = "caption " + std::to_string(number);
        xcb_change_property(m_writer, XCB_PROP_MODE_REPLACE, windowId(), XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(text.size()),
                            text.data());
        xcb_flush(m_writer);
    }

    void runWindowManagerCommand(const std::string& command) {
        Child tool({"xdotool", command, std::to_string(windowId())});
        ASSERT_EQ(tool.waitForExit(std::chrono::seconds(5)), 0) << command;
    }

    QWidget window;
    std::unique_ptr<X11PropertyRelay> relay;

  private:
    XcbConnection m_writerConnection{xcb_connect(nullptr, nullptr)};
    xcb_connection_t* const m_writer{m_writerConnection.get()};
};

TEST_F(PropertyRelayTest, CaptionChangesReachTheToolkitAFewTimesASecondAtMost) {
    PropertyEventCounter counter(windowId());
    QElapsedTimer clock;
    clock.start();
    constexpr int kChanges = 200;
    for (int number = 0; number < kChanges; ++number) {
        writeCaption(number);
        QTest::qWait(2);
    }
    // The latest change comes through, for its time, within a read or two.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.seen() > 0; }, 2000));
    // Without the relay the toolkit hears of every change, and of the window
    // manager's answers besides: at least 200 events. The relay reads ten
    // times a second at most and passes on one a read at most (one a second
    // while none of the window-state properties it watches changes).
    EXPECT_LE(counter.seen(), clock.elapsed() / 100 + 1);

    relay.reset();
    const int before = counter.seen();
    writeCaption(kChanges);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.seen() > before; }, 2000))
        << "the toolkit has its property events back";
}

TEST_F(PropertyRelayTest, TheToolkitLearnsOfMinimisingAndRestoringAmongCaptionChanges) {
    int number = 0;
    QTimer captions;
    QObject::connect(&captions, &QTimer::timeout, [&] { writeCaption(++number); });
    captions.start(5);

    runWindowManagerCommand("windowminimize");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }, 3000));
    runWindowManagerCommand("windowactivate");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }, 3000));
    EXPECT_GT(number, 0);
}

}  // namespace
}  // namespace kavro

int main(int argc, char* argv[]) {
    return kavro::runTestsOnXvfb(argc, argv, {.windowManager = true, .application = true});
}
