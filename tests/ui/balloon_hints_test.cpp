#include "ui/balloon_hints.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <optional>

namespace kavro {
namespace {

// qRgb gives fully opaque values, which is also what pixel() returns for an RGB32 image, so the
// two can be compared directly.
constexpr QRgb kFill = qRgb(231, 248, 234);
constexpr QRgb kOutline = qRgb(0, 0, 128);
constexpr QRgb kText = qRgb(45, 95, 210);

TEST(ShortHintTest, IsTheTextBeforeTheFirstBar) {
    const std::pair<const char*, const char*> cases[] = {
        {"restart", "restart"},
        {"short|long", "short"},
        {"a|b|c", "a"},
        {"|long only", ""},
        {"", ""},
        {"ends in a bar|", "ends in a bar"},
    };
    for (const auto& [hint, shown] : cases) EXPECT_EQ(shortHint(hint), shown) << hint;
}

TEST(HintSettingsTest, HintsAreOnUnlessSwitchedOffAndKeepTheirText) {
    QWidget widget;
    // A widget that was never given a setting counts as shown.
    EXPECT_TRUE(isHintShown(widget));
    setHint(widget, QStringLiteral("<b>x</b>"));
    setHintShown(widget, false);
    EXPECT_FALSE(isHintShown(widget));
    EXPECT_EQ(hintText(widget), "<b>x</b>");
    EXPECT_TRUE(widget.toolTip().isEmpty());  // the desktop's tooltips are not used
    setHintShown(widget, true);
    EXPECT_TRUE(isHintShown(widget));
}

TEST(BalloonPlacementTest, PutsTheTipBelowThePointerOrAboveItAndKeepsTheBalloonInsideTheRoom) {
    struct Case {
        const char* name;
        QPoint pointer;
        QSize balloon;
        QRect room;
        BalloonPlacement expected;
    };
    constexpr BalloonTail up = BalloonTail::Up;
    constexpr BalloonTail down = BalloonTail::Down;
    const QRect screen(0, 0, 800, 600);
    const QRect rightScreen(800, 0, 1024, 768);
    const Case cases[] = {
        {"in the open: tip 16 below the pointer", {100, 100}, {120, 30}, screen, {{90, 116}, up}},
        {"at the right edge", {790, 100}, {120, 30}, screen, {{680, 116}, up}},
        {"at the left edge", {2, 100}, {120, 30}, screen, {{0, 116}, up}},
        {"as wide as the room", {400, 100}, {800, 30}, screen, {{0, 116}, up}},
        {"wider than the room: its left edge on the room's",
         {400, 100},
         {900, 30},
         screen,
         {{0, 116}, up}},
        {"on the right screen, near its left edge",
         {805, 100},
         {120, 30},
         rightScreen,
         {{800, 116}, up}},
        {"on the left screen, near the shared edge",
         {795, 100},
         {120, 30},
         screen,
         {{680, 116}, up}},
        {"no room known", {795, 100}, {120, 30}, QRect(), {{785, 116}, up}},
        // Below, the balloon would end on the room's last row (554 + 16 + 30 = 600).
        {"just fitting below", {100, 554}, {120, 30}, screen, {{90, 570}, up}},
        // One row more and it goes above: its lowest row, the tip, 4 above the pointer.
        {"one row short below: above, tip 4 above the pointer",
         {100, 555},
         {120, 30},
         screen,
         {{90, 522}, down}},
        {"at the bottom edge", {100, 590}, {120, 30}, screen, {{90, 557}, down}},
        {"in the bottom right corner", {790, 595}, {120, 30}, screen, {{680, 562}, down}},
        {"at the bottom of a room that starts lower",
         {900, 760},
         {120, 30},
         rightScreen,
         {{890, 727}, down}},
        // Too tall for either side: below, moved up inside the room as far as needed.
        {"fitting neither below nor above", {100, 300}, {120, 400}, screen, {{90, 200}, up}},
    };
    for (const Case& c : cases) {
        const BalloonPlacement placement = balloonPlacement(c.pointer, c.balloon, c.room);
        EXPECT_EQ(placement.topLeft, c.expected.topLeft) << c.name;
        EXPECT_EQ(placement.tail, c.expected.tail) << c.name;
        if (!c.room.isValid() || c.balloon.width() > c.room.width()) continue;
        const QRect balloon(placement.topLeft, c.balloon);
        EXPECT_TRUE(c.room.contains(balloon)) << c.name;
        if (c.balloon.height() < c.room.height() / 2) {
            EXPECT_FALSE(balloon.contains(c.pointer)) << c.name << ": never under the pointer";
        }
    }
}

// Where the tests' pointer rests on a control.
constexpr QPoint kOnControl{20, 15};

// Whether a balloon is up at a given point of the event order, which a fixed
// wait cannot tell on a loaded machine: a test held up past the hints' pause
// sees the balloon its wait meant to come before. The probe's precise timer
// fires before every timer of the hints that falls due later and after every
// one that falls due earlier, also when both are overdue, since the event
// loop fires due timers in the order of their expiry (the hints' timers are
// precise too).
class BalloonProbe final : public QObject {
  public:
    explicit BalloonProbe(const BalloonHints& hints) : m_hints(hints) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_balloonWasUp = m_hints.balloon() != nullptr; });
    }
    ~BalloonProbe() override { qApp->removeEventFilter(this); }

    // Fires `milliseconds` from now.
    void start(int milliseconds) { m_timer.start(milliseconds); }
    // Fires `milliseconds` after the next pointer event comes in, counted
    // from before the hints see it: the application asks its latest event
    // filter first. So the probe's timer never starts after a pause that the
    // event starts.
    void startAtNextPointerEvent(int milliseconds) {
        m_startAtEvent = milliseconds;
        qApp->installEventFilter(this);
    }
    // Waits for the probe to fire; whether a balloon was up then.
    bool balloonWasUp() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_balloonWasUp.has_value(); }, 5000))
            << "the probe never fired";
        return m_balloonWasUp.value_or(true);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (m_startAtEvent &&
            (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
            m_timer.start(*m_startAtEvent);
            m_startAtEvent.reset();
        }
        return false;
    }

  private:
    const BalloonHints& m_hints;
    QTimer m_timer;
    std::optional<int> m_startAtEvent;
    std::optional<bool> m_balloonWasUp;
};

class BalloonHintsTest : public testing::Test {
  protected:
    void SetUp() override {
        window.setGeometry(100, 100, 400, 80);
        const auto add = [this](int left, const char* hint, bool shown) {
            auto* control = new QWidget(&window);
            control->setGeometry(left, 10, 50, 30);
            if (hint != nullptr) setHint(*control, QString::fromUtf8(hint));
            setHintShown(*control, shown);
            return control;
        };
        first = add(10, "first|the long part", true);
        second = add(70, "<b>second</b> & more", true);
        switchedOff = add(130, "switched off", false);
        empty = add(190, "|only a long part", true);
        plain = add(250, nullptr, true);
        holder = add(310, "the holder's", true);
        inner = new QWidget(holder);
        inner->setGeometry(5, 5, 20, 20);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        moveTo(&window, bare);
    }
    // The pointer outlives the fixture, so it is moved off the controls while the window and the
    // hints still exist.
    void TearDown() override { moveTo(&window, bare); }

    void moveTo(QWidget* widget, QPoint local = kOnControl) {
        QTest::mouseMove(widget, local);
        pointer = widget->mapToGlobal(local);
    }
    bool waitForBalloon() {
        return QTest::qWaitFor([this] { return hints.balloon() != nullptr; }, 1000);
    }
    // Whether a balloon is up once `milliseconds` have passed from now, as
    // the hints' timers see it.
    bool balloonUpAfter(int milliseconds) {
        BalloonProbe probe(hints);
        probe.start(milliseconds);
        return probe.balloonWasUp();
    }

    // The controls end at y = 40, so y = 60 is clear of them all.
    const QPoint bare{5, 60};  // the window's own ground, no hint
    QPoint pointer;
    // Needs the QApplication to exist already. Being declared before the window, it is destroyed
    // after it.
    BalloonHints hints{*qApp};
    QWidget window;
    // These are children of the window, or of the holder, and are deleted with their parent.
    QWidget* first;
    QWidget* second;
    QWidget* switchedOff;
    QWidget* empty;
    QWidget* plain;
    QWidget* holder;
    QWidget* inner;
};

TEST_F(BalloonHintsTest, ABalloonShowsThePauseAfterThePointerArrivesJustBelowIt) {
    EXPECT_EQ(hints.hintPause, 300);
    EXPECT_EQ(hints.hintHidePause, 2000);
    EXPECT_EQ(hints.hintShortPause, 0);
    QElapsedTimer clock;
    clock.start();
    BalloonProbe early(hints);
    early.startAtNextPointerEvent(200);
    moveTo(first);
    EXPECT_FALSE(early.balloonWasUp());
    ASSERT_TRUE(waitForBalloon());
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_EQ(hints.balloonText(), "first");

    // Its tail, near its left end, points up at the pointer from just below.
    const QRect balloon = hints.balloon()->geometry();
    EXPECT_GT(balloon.top(), pointer.y());
    EXPECT_LE(balloon.top() - pointer.y(), 20);
    EXPECT_LE(balloon.left(), pointer.x());
    EXPECT_LE(pointer.x() - balloon.left(), 20);
    EXPECT_EQ(QApplication::activeWindow(), &window);  // it never takes activation
}

TEST_F(BalloonHintsTest, TheBalloonGoesAfterItsTimeAndStaysAwayOnTheSameControl) {
    hints.hintPause = 30;
    hints.hintHidePause = 150;
    moveTo(first);
    ASSERT_TRUE(waitForBalloon());
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return hints.balloon() == nullptr; }, 1000));
    EXPECT_GE(clock.elapsed(), 140);
    hints.hintHidePause = 10000;  // a balloon that came back now would still be up for the probe
    moveTo(first, {30, 20});
    EXPECT_FALSE(balloonUpAfter(5 * hints.hintPause));
    moveTo(second);  // elsewhere, it comes again
    EXPECT_TRUE(waitForBalloon());
}

TEST_F(BalloonHintsTest, MovingToAnotherControlWhileOneIsUpShowsItsBalloonAtOnce) {
    moveTo(first);
    ASSERT_TRUE(waitForBalloon());
    moveTo(second);
    // Read without waiting: hintPause is still 300 here, so a balloon that had to sit out the
    // normal pause would not be up yet.
    EXPECT_EQ(hints.balloonText(), "<b>second</b> & more");  // as it stands, no markup
    moveTo(&window, bare);
    EXPECT_EQ(hints.balloon(), nullptr);
}

TEST_F(BalloonHintsTest, OnlyShownHintsWithTextBeforeTheBarShowBalloons) {
    hints.hintPause = 20;
    struct ControlCase {
        const char* name;
        QWidget* control;
        const char* balloon;  // null for none
    };
    const ControlCase cases[] = {
        {"a shown hint", first, "first"},
        {"markup and an ampersand", second, "<b>second</b> & more"},
        {"a hint switched off", switchedOff, nullptr},
        {"nothing before the bar", empty, nullptr},
        {"no hint", plain, nullptr},
        {"a child without a hint of its own", inner, "the holder's"},
    };
    for (const ControlCase& control : cases) {
        moveTo(&window, bare);
        moveTo(control.control, {10, 10});
        const bool shown =
            control.balloon != nullptr ? waitForBalloon() : balloonUpAfter(5 * hints.hintPause);
        EXPECT_EQ(shown, control.balloon != nullptr) << control.name;
        if (control.balloon != nullptr) {
            EXPECT_EQ(hints.balloonText(), control.balloon) << control.name;
        }
    }
}

TEST_F(BalloonHintsTest, APressOrLeavingTheControlTakesTheBalloonAway) {
    hints.hintPause = 20;
    moveTo(first);
    ASSERT_TRUE(waitForBalloon());
    QTest::mousePress(first, Qt::LeftButton, {}, {20, 15});
    EXPECT_EQ(hints.balloon(), nullptr);
    // Let go before the next move, which would otherwise be made with a button held.
    QTest::mouseRelease(first, Qt::LeftButton, {}, {20, 15});

    moveTo(second);
    ASSERT_TRUE(waitForBalloon());
    // The key goes to the window, not to the control under the pointer, and still has to take the
    // balloon away.
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(hints.balloon(), nullptr);

    moveTo(first);
    ASSERT_TRUE(waitForBalloon());
    moveTo(&window, bare);
    EXPECT_EQ(hints.balloon(), nullptr);
}

// A long hint without a space, as a clipboard text of wide characters may be,
// wraps instead of running off the screen; so does a long one with spaces.
TEST_F(BalloonHintsTest, ALongHintWrapsAndTheBalloonStaysInsideThePointersScreen) {
    hints.hintPause = 20;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QString wide = QString(100, QChar(0x6F22));  // 漢 100 times
    const QString words = QStringLiteral("a long hint with spaces ").repeated(20);
    for (const QString& text : {wide, words}) {
        // Leaving first makes the second round a new arrival; on the same control a balloon does
        // not have to come again.
        moveTo(&window, bare);
        setHint(*first, text);
        moveTo(first);
        ASSERT_TRUE(waitForBalloon());
        const QRect balloon = hints.balloon()->geometry();
        EXPECT_LE(balloon.width(), room.width());
        EXPECT_TRUE(room.contains(balloon)) << balloon.x() << "," << balloon.y();
        EXPECT_GT(balloon.height(), 60) << "more than one line";
        EXPECT_EQ(hints.balloonText(), text);
    }
}

// The pointer may come from another window straight onto a control and rest
// there; entering it is all the program learns.
TEST_F(BalloonHintsTest, EnteringAControlWithoutAMoveShowsItsBalloon) {
    hints.hintPause = 20;
    // The events are sent by hand and the real pointer stays on bare ground, so no mouse move can
    // bring up the balloon in their place.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&window, &leave);
    const QPoint local(12, 12);
    const QPoint global = second->mapToGlobal(local);
    // The positions are given in the window's coordinates here and in the control's own below,
    // while the global one is the same in both.
    QEnterEvent enterWindow(second->mapTo(&window, QPointF(local)),
                            second->mapTo(&window, QPointF(local)), global);
    QApplication::sendEvent(&window, &enterWindow);
    QEnterEvent enterControl(local, local, global);
    QApplication::sendEvent(second, &enterControl);
    ASSERT_TRUE(waitForBalloon());
    EXPECT_EQ(hints.balloonText(), "<b>second</b> & more");
    EXPECT_GT(hints.balloon()->y(), global.y());
}

TEST_F(BalloonHintsTest, TheDesktopsTooltipsNeverShow) {
    plain->setToolTip(QStringLiteral("a tooltip"));
    // Sent straight to the control, so the test need not wait for Qt's own tooltip delay. The
    // control has a tooltip but no hint.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), plain->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(plain, &help);
    QTest::qWait(50);
    EXPECT_FALSE(QToolTip::isVisible());
}

// Where the screen ends below the pointer the balloon stands above it,
// pointing down; anywhere else it hangs below, pointing up.
struct PictureCase {
    const char* name;
    bool atScreenBottom;
    BalloonTail tail;
};

class BalloonPictureTest : public BalloonHintsTest,
                           public testing::WithParamInterface<PictureCase> {};

TEST_P(BalloonPictureTest, TheBalloonIsFilledAndOutlinedWithATailAndTheTextInItsColour) {
    const PictureCase& c = GetParam();
    if (c.atScreenBottom) {
        // The pointer comes to rest 10 pixels above the screen's last row.
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        window.move(window.x(), room.bottom() - 10 - first->mapTo(&window, kOnControl).y());
    }
    hints.hintPause = 20;
    moveTo(first);
    ASSERT_TRUE(waitForBalloon());
    const QWidget& balloon = *hints.balloon();
    EXPECT_TRUE(balloon.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(balloon.testAttribute(Qt::WA_ShowWithoutActivating));
    const bool up = c.tail == BalloonTail::Up;
    if (up) {
        EXPECT_GT(balloon.geometry().top(), pointer.y());
    } else {
        EXPECT_LT(balloon.geometry().bottom(), pointer.y());
        EXPECT_GE(balloon.geometry().bottom(), pointer.y() - 20);
    }
    const QImage image =
        const_cast<QWidget&>(balloon).grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRegion shape = balloon.mask();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;

    // The body: the rows of the shape that span the whole width; beyond
    // them, above or below, only the tail.
    const auto spansTheWidth = [&](int y) {
        return shape.contains(QPoint(0, y)) && shape.contains(QPoint(right, y));
    };
    int bodyTop = 0;
    while (bodyTop < bottom && !spansTheWidth(bodyTop)) ++bodyTop;
    int bodyBottom = bottom;
    while (bodyBottom > bodyTop && !spansTheWidth(bodyBottom)) --bodyBottom;
    if (up) {
        ASSERT_GT(bodyTop, 2) << "a tail above the body";
        ASSERT_EQ(bodyBottom, bottom);
    } else {
        ASSERT_EQ(bodyTop, 0);
        ASSERT_LT(bodyBottom, bottom - 2) << "a tail below the body";
    }
    for (int y = bodyTop; y <= bodyBottom; ++y) {
        EXPECT_EQ(image.pixel(0, y), kOutline) << "left edge, row " << y;
        EXPECT_EQ(image.pixel(right, y), kOutline) << "right edge, row " << y;
    }
    const int flatEdge = up ? bodyBottom : bodyTop;
    for (int x = 0; x <= right; ++x) EXPECT_EQ(image.pixel(x, flatEdge), kOutline) << "edge " << x;
    const int tailEdge = up ? bodyTop : bodyBottom;
    EXPECT_EQ(image.pixel(right - 2, tailEdge), kOutline);
    EXPECT_EQ(image.pixel(1, bodyTop + 1), kFill);
    EXPECT_EQ(image.pixel(right - 1, bodyBottom - 1), kFill);

    // The tail: a point near the left, outlined, open to the body.
    const int tipRow = up ? 0 : bottom;
    QRect tail;
    for (int y = 0; y <= bottom; ++y)
        for (int x = 0; x <= right; ++x)
            if ((y < bodyTop || y > bodyBottom) && shape.contains(QPoint(x, y)))
                tail |= QRect(x, y, 1, 1);
    ASSERT_FALSE(tail.isEmpty());
    EXPECT_EQ(up ? tail.top() : tail.bottom(), tipRow);
    EXPECT_LT(tail.right(), image.width() / 2);
    for (int x = tail.left(); x <= tail.right(); ++x) {
        if (shape.contains(QPoint(x, tipRow))) {
            EXPECT_EQ(image.pixel(x, tipRow), kOutline) << "tip " << x;
        }
    }
    const int middle = (tail.left() + tail.right()) / 2;
    EXPECT_EQ(image.pixel(middle, tailEdge), kFill) << "the tail opens into the body";
    EXPECT_FALSE(shape.contains(QPoint(right, tipRow)))
        << "beside the tail the balloon is see-through";

    int textPixels = 0;
    for (int y = bodyTop + 1; y < bodyBottom; ++y)
        for (int x = 1; x < right; ++x) textPixels += image.pixel(x, y) == kText ? 1 : 0;
    EXPECT_GT(textPixels, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BalloonPictureTest,
    testing::Values(PictureCase{"BelowThePointer", false, BalloonTail::Up},
                    PictureCase{"AboveThePointerAtTheScreensBottom", true, BalloonTail::Down}),
    [](const testing::TestParamInfo<PictureCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kavro
