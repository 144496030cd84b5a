#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/x11/x11_window_images.h"
#include "platform/x11/xcb_owned.h"
#include "support/main_window_test_services.h"
#include "support/x11_test_processes.h"
#include "support/xvfb_test_main.h"
#include "ui/bevel_button.h"
#include "ui/strip_label.h"

// The running strip on a real X server with openbox, its time label copied
// into the window from pictures the server keeps: what the server shows is
// compared pixel for pixel with the pictures the toolkit paints.

namespace kavro {
namespace {

xcb_connection_t* toolkitConnection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The pixels the X server shows on the screen at a widget's place, once
// every request sent before has been carried out.
QImage shownPixels(const QWidget& widget) {
    xcb_connection_t* connection = toolkitConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QWidget& window = *widget.window();
    const QPoint inWindow = widget.mapTo(&window, QPoint()) * widget.devicePixelRatio();
    const XcbOwned<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window.winId()), root,
                                  static_cast<std::int16_t>(inWindow.x()),
                                  static_cast<std::int16_t>(inWindow.y())),
        nullptr));
    if (!place) return {};
    const QSize size = widget.size() * widget.devicePixelRatio();
    const XcbOwned<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, place->dst_x,
                                          place->dst_y, static_cast<std::uint16_t>(size.width()),
                                          static_cast<std::uint16_t>(size.height()), ~0u),
                            nullptr));
    if (!reply || reply->depth != 24) return {};
    return QImage(xcb_get_image_data(reply.get()), size.width(), size.height(),
                  QImage::Format_RGB32)
        .copy();
}

QImage toRgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Counts the paints of a widget, but for those of its grabs.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count() const { return m_count; }
    QImage grab(QWidget& widget) {
        m_grabbing = true;
        const QImage grabbed = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        m_grabbing = false;
        return grabbed;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_grabbing) ++m_count;
        return false;
    }

  private:
    int m_count{0};
    bool m_grabbing{false};
};

class StripOnX11Test : public testing::Test {
  protected:
    void SetUp() override {
        label().drawThrough(createX11WindowImages(label()));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    StripLabel& label() { return *window.strip().timeLabel; }
    QString display() { return label().text(); }

    // Runs the watch from zero to `elapsed`, the last steps of a millisecond
    // each, so that they are drawn as a running strip draws them.
    void runTo(std::uint32_t elapsed, bool secMode, const QString& shown) {
        QTest::mouseClick(window.strip().stopButton, Qt::LeftButton);
        QTest::mouseClick(window.strip().clearButton, Qt::LeftButton);
        if (window.stripMenu().secModeEntry->isChecked() != secMode) window.toggleSecMode();
        QTest::mouseClick(window.strip().startButton, Qt::LeftButton);
        tick.advance(elapsed - 4);
        waitForTicks();
        for (int step = 0; step < 4; ++step) {
            tick.advance(1);
            waitForTicks();
        }
        ASSERT_EQ(display(), shown);
    }

    // A few more ticks of the display, however long a loaded machine takes.
    void waitForTicks() {
        const int readings = tick.readings();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tick.readings() >= readings + 3; }, 5000));
    }

    // What the server shows of the window comes to equal the reference
    // picture.
    void expectStrip(const char* reference) {
        const QImage expected = toRgb32(
            QImage(QStringLiteral(KAVRO_TEST_DATA "/") + QString::fromLatin1(reference), "PNG"));
        QImage shown;
        if (!QTest::qWaitFor([&] { return (shown = shownPixels(window)) == expected; }, 2000)) {
            const QString saved = QDir::temp().filePath(QStringLiteral("x11-") + reference);
            shown.save(saved, "PNG");
            ADD_FAILURE() << "the strip differs from " << reference << "; it is saved as "
                          << saved.toStdString();
        }
    }

    // Until what the server shows of the label is what the label paints.
    bool labelShowsItsPaint() {
        return QTest::qWaitFor(
            [&] { return shownPixels(label()) == toRgb32(label().grab().toImage()); }, 2000);
    }

    MainWindowTestServices system;
    FakeTick& tick{system.tick};
    MainWindow window{system.services()};
};

struct Frame {
    const char* reference;
    std::uint32_t elapsed;
    bool secMode;
    const char* display;
};

const Frame kFrames[] = {
    {"strip-01-02-03-456.png", 3723456, false, "01:02:03:456"},
    {"strip-11-11-11-111.png", 40271111, false, "11:11:11:111"},  // the font kerns "11"
    {"strip-sec-00-11-41.png", 701000, true, "00:11:41"},
};

TEST_F(StripOnX11Test, TheRunningStripShowsTheToolkitsPixelsWithoutPaintingEachTick) {
    for (const Frame& frame : kFrames) {
        SCOPED_TRACE(frame.reference);
        runTo(frame.elapsed, frame.secMode, frame.display);
        expectStrip(frame.reference);
    }

    // Every millisecond over a few hundred, the kerned pairs of "11" coming
    // and going among them: the label paints only when its width changes.
    runTo(10995, false, "00:00:10:995");
    PaintCounter paints(label());
    int widthChanges = 0;
    for (int step = 0; step < 240; ++step) {
        const int width = label().width();
        tick.advance(1);
        waitForTicks();
        widthChanges += label().width() != width;
        ASSERT_EQ(shownPixels(label()), paints.grab(label())) << display().toStdString();
    }
    EXPECT_EQ(display(), "00:00:11:235");
    EXPECT_LE(paints.count(), widthChanges);
    EXPECT_GT(widthChanges, 0);
}

// The toolkit shows its own picture of the window again where it is
// uncovered; that picture holds the label as it last painted, not the digits
// copied since, so the label paints again first.
TEST_F(StripOnX11Test, AWindowThatUncoversTheStripLeavesNoOlderDigits) {
    const Frame& frame = kFrames[0];
    runTo(frame.elapsed, frame.secMode, frame.display);
    xcb_connection_t* connection = toolkitConnection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const QPoint corner = window.mapToGlobal(QPoint());
    const xcb_window_t cover = xcb_generate_id(connection);
    const std::uint32_t values[] = {screen->white_pixel, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, screen->root,
                      static_cast<std::int16_t>(corner.x() - 10),
                      static_cast<std::int16_t>(corner.y() - 10), 320, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, cover);
    xcb_flush(connection);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shownPixels(window).pixel(5, 5) == 0xffffffff; }, 2000));
    PaintCounter paints(label());
    xcb_destroy_window(connection, cover);
    xcb_flush(connection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count() > 0; }, 2000));
    waitForTicks();
    expectStrip(frame.reference);
}

TEST_F(StripOnX11Test, AMinimisedStripShowsItsDigitsWhenRestored) {
    const Frame& frame = kFrames[0];
    runTo(frame.elapsed, frame.secMode, frame.display);
    window.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowHandle()->isExposed(); }, 5000));
    window.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    waitForTicks();
    expectStrip(frame.reference);
}

// The strip moved from one monitor to the other shows the same pixels.
TEST_F(StripOnX11Test, TheStripMovedToAnotherMonitorShowsTheSameDigits) {
    QScreen* const left = QGuiApplication::screenAt(QPoint(10, 10));
    QScreen* const right = QGuiApplication::screenAt(QPoint(630, 10));
    ASSERT_NE(left, right);
    window.move(10, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.screen() == left; }, 5000));
    const Frame& frame = kFrames[0];
    runTo(frame.elapsed - 5, frame.secMode, "01:02:03:451");
    window.move(340, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.screen() == right; }, 5000));
    PaintCounter paints(label());
    tick.advance(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return display() == frame.display; }, 5000));
    waitForTicks();
    expectStrip(frame.reference);
    EXPECT_EQ(paints.count(), 0);
}

// A window made anew for the strip (as on a move to another X screen) loses
// the pictures kept for the old one; the digits stay those the label paints.
TEST_F(StripOnX11Test, AStripWhoseWindowIsMadeAnewShowsTheSameDigits) {
    runTo(3723451, false, "01:02:03:451");
    window.hide();
    window.windowHandle()->destroy();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    waitForTicks();
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        tick.advance(1);
        waitForTicks();
        EXPECT_TRUE(labelShowsItsPaint()) << display().toStdString();
    }
}

// Turning sec mode on and off while the watch runs shows each format as the
// label paints it, the mark of sec mode beside it.
TEST_F(StripOnX11Test, SecModesSwitchShowsEachFormatAsPainted) {
    runTo(3723456, false, "01:02:03:456");
    window.toggleSecMode();
    tick.advance(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return display() == "01:02:04"; }, 5000));
    waitForTicks();
    EXPECT_TRUE(labelShowsItsPaint());
    window.toggleSecMode();
    tick.advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return display() == "01:02:04:457"; }, 5000));
    waitForTicks();
    EXPECT_TRUE(labelShowsItsPaint());
    EXPECT_EQ(shownPixels(window), toRgb32(window.grab().toImage()));
}

// At twice the scale (QT_SCALE_FACTOR=2, a run of its own) the label paints
// each new time as it always has, its digits drawn at the finer pixels.
TEST_F(StripOnX11Test, AtTwiceTheScaleTheLabelPaintsItsDigitsAtTheFinerPixels) {
    if (window.devicePixelRatio() != 2) GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2";
    // Whole on the screen at twice its size.
    window.move(10, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.pos() == QPoint(10, 10); }, 5000));
    runTo(3723451, false, "01:02:03:451");
    PaintCounter paints(label());
    tick.advance(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return display() == "01:02:03:456"; }, 5000));
    waitForTicks();
    EXPECT_GT(paints.count(), 0);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shownPixels(label()) == paints.grab(label()); }, 2000));
    EXPECT_EQ(paints.grab(label()).size(), label().size() * 2);
}

}  // namespace
}  // namespace kavro

int main(int argc, char* argv[]) {
    // The pictures are of text, drawn with the pinned fonts.
    setenv("FONTCONFIG_FILE", KAVRO_PINNED_FONTS_CONF, 1);
    // Two monitors of different sizes side by side on the one screen, as
    // xrandr lays them out, for the strip to move between; at twice the
    // scale the strip would not fit on one.
    const auto twoMonitors = [] {
        if (std::getenv("QT_SCALE_FACTOR") != nullptr) return;
        for (const char* monitor : {"left", "right"}) {
            const bool left = monitor[0] == 'l';
            kavro::Child xrandr({"xrandr", "--setmonitor", monitor,
                                 left ? "320/100x480/150+0+0" : "320/50x480/75+320+0", "none"});
            if (xrandr.waitForExit(std::chrono::seconds(10)) != 0)
                throw std::runtime_error("xrandr did not set the monitors");
        }
    };
    return kavro::runTestsOnXvfb(
        argc, argv, {.beforeApplication = twoMonitors, .windowManager = true, .application = true});
}
