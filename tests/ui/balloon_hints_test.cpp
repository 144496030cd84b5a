#include "ui/balloon_hints.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <QWidget>

namespace kavro {
namespace {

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
    EXPECT_TRUE(isHintShown(widget));
    setHint(widget, QStringLiteral("<b>x</b>"));
    setHintShown(widget, false);
    EXPECT_FALSE(isHintShown(widget));
    EXPECT_EQ(hintText(widget), "<b>x</b>");
    EXPECT_TRUE(widget.toolTip().isEmpty());  // the desktop's tooltips are not used
    setHintShown(widget, true);
    EXPECT_TRUE(isHintShown(widget));
}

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
    void TearDown() override { moveTo(&window, bare); }

    void moveTo(QWidget* widget, QPoint local = {20, 15}) {
        QTest::mouseMove(widget, local);
        pointer = widget->mapToGlobal(local);
    }
    bool waitForBalloon(int timeout = 1000) {
        return QTest::qWaitFor([this] { return hints.balloon() != nullptr; }, timeout);
    }

    const QPoint bare{5, 60};  // the window's own ground, no hint
    QPoint pointer;
    BalloonHints hints{*qApp};
    QWidget window;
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
    moveTo(first);
    QTest::qWait(200);
    EXPECT_EQ(hints.balloon(), nullptr);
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
    moveTo(first, {30, 20});
    QTest::qWait(150);
    EXPECT_EQ(hints.balloon(), nullptr);
    moveTo(second);  // elsewhere, it comes again
    EXPECT_TRUE(waitForBalloon());
}

TEST_F(BalloonHintsTest, MovingToAnotherControlWhileOneIsUpShowsItsBalloonAtOnce) {
    moveTo(first);
    ASSERT_TRUE(waitForBalloon());
    moveTo(second);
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
        const bool shown = waitForBalloon(control.balloon != nullptr ? 1000 : 100);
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
    QTest::mouseRelease(first, Qt::LeftButton, {}, {20, 15});

    moveTo(second);
    ASSERT_TRUE(waitForBalloon());
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(hints.balloon(), nullptr);

    moveTo(first);
    ASSERT_TRUE(waitForBalloon());
    moveTo(&window, bare);
    EXPECT_EQ(hints.balloon(), nullptr);
}

TEST_F(BalloonHintsTest, TheDesktopsTooltipsNeverShow) {
    plain->setToolTip(QStringLiteral("a tooltip"));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), plain->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(plain, &help);
    QTest::qWait(50);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(BalloonHintsTest, TheBalloonIsFilledAndOutlinedWithATailAndTheTextInItsColour) {
    hints.hintPause = 20;
    moveTo(first);
    ASSERT_TRUE(waitForBalloon());
    const QWidget& balloon = *hints.balloon();
    EXPECT_TRUE(balloon.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(balloon.testAttribute(Qt::WA_ShowWithoutActivating));
    const QImage image =
        const_cast<QWidget&>(balloon).grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRegion shape = balloon.mask();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;

    // The body: the lowest row of the shape that spans the whole width is
    // its top edge; above it only the tail.
    int bodyTop = 0;
    while (bodyTop < bottom &&
           !(shape.contains(QPoint(0, bodyTop)) && shape.contains(QPoint(right, bodyTop))))
        ++bodyTop;
    ASSERT_GT(bodyTop, 2) << "a tail above the body";
    for (int y = bodyTop; y <= bottom; ++y) {
        EXPECT_EQ(image.pixel(0, y), kOutline) << "left edge, row " << y;
        EXPECT_EQ(image.pixel(right, y), kOutline) << "right edge, row " << y;
    }
    for (int x = 0; x <= right; ++x) EXPECT_EQ(image.pixel(x, bottom), kOutline) << "bottom " << x;
    EXPECT_EQ(image.pixel(right - 2, bodyTop), kOutline);
    EXPECT_EQ(image.pixel(1, bodyTop + 1), kFill);
    EXPECT_EQ(image.pixel(right - 1, bottom - 1), kFill);

    // The tail: a point at the top, near the left, outlined, open to the body.
    QRect tail;
    for (int y = 0; y < bodyTop; ++y)
        for (int x = 0; x <= right; ++x)
            if (shape.contains(QPoint(x, y))) tail |= QRect(x, y, 1, 1);
    ASSERT_FALSE(tail.isEmpty());
    EXPECT_EQ(tail.top(), 0);
    EXPECT_LT(tail.right(), image.width() / 2);
    for (int x = tail.left(); x <= tail.right(); ++x) {
        if (shape.contains(QPoint(x, 0))) {
            EXPECT_EQ(image.pixel(x, 0), kOutline) << "tip " << x;
        }
    }
    const int middle = (tail.left() + tail.right()) / 2;
    EXPECT_EQ(image.pixel(middle, bodyTop), kFill) << "the tail opens into the body";
    EXPECT_FALSE(shape.contains(QPoint(right, 0))) << "beside the tail the balloon is see-through";

    int textPixels = 0;
    for (int y = bodyTop + 1; y < bottom; ++y)
        for (int x = 1; x < right; ++x) textPixels += image.pixel(x, y) == kText ? 1 : 0;
    EXPECT_GT(textPixels, 5);
}

}  // namespace
}  // namespace kavro
