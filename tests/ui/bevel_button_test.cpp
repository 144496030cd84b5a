/*
 * Checks a button that any mouse button can hold down, and the colours the strip's buttons take
 * while held. The first fixture writes presses, releases, clicks and releases that reach the
 * window into one log, so a single comparison covers both what happened and in which order. The
 * second binds the feedback to a built strip and compares colours at rest, while held, during the
 * click and afterwards. Both also check that keys click without any of the mouse's effects.
 */
#include "ui/bevel_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <string>
#include <vector>

#include "ui/bgr_color.h"
#include "ui/press_feedback.h"
#include "ui/strip_widgets.h"

namespace kavro {
namespace {

std::string nameOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return "left";
        case Qt::RightButton:
            return "right";
        case Qt::MiddleButton:
            return "middle";
        default:
            return "other";
    }
}

// A window that notes the mouse releases its controls pass on to it.
class Window final : public QWidget {
  public:
    std::vector<std::string>* log{nullptr};

  protected:
    // Qt passes a mouse event that a control ignores on to its parent, so an entry here means the
    // button did not keep the release for itself.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (log != nullptr) log->push_back("window release " + nameOf(event->button()));
    }
};

class BevelButtonTest : public testing::Test {
  protected:
    void SetUp() override {
        window.log = &log;
        window.resize(200, 60);
        button->setGeometry(20, 10, 55, 25);
        button->setCaption(QStringLiteral("start"));
        button->onMouseDown = [this](Qt::MouseButton b) { log.push_back("down " + nameOf(b)); };
        button->onMouseUp = [this](Qt::MouseButton b) { log.push_back("up " + nameOf(b)); };
        QObject::connect(button, &QAbstractButton::clicked, [this] { log.push_back("click"); });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    const QPoint over{10, 10};
    // The button sits at (20, 10) and is 55 by 25, so this is (5, 40) in the window: left of the
    // button and below it, but still on the window.
    const QPoint off{-15, 30};  // on the window, beside the button
    // Declared before the window, which holds a pointer to it, so it is destroyed later.
    std::vector<std::string> log;
    Window window;
    BevelButton* button = new BevelButton(
        window, {bgrColor(0xA6B9B7), bgrColor(0xCFEDC7), bgrColor(0x008080), Qt::AlignCenter});
};

TEST_F(BevelButtonTest, AnyMouseButtonHoldsItDownAndReportsDownAndUp) {
    using Log = std::vector<std::string>;
    struct PressCase {
        Qt::MouseButton button;
        QPoint releaseAt;
        Log expected;
    };
    // A left click comes between the down and the up report, so handlers of the click still run
    // before the up. Let go beside the button, the left button gives no click and its release goes
    // on to the window. The right and middle buttons never click, and their releases go on
    // wherever they happen.
    const PressCase cases[] = {
        {Qt::LeftButton, over, {"down left", "click", "up left"}},
        {Qt::LeftButton, off, {"down left", "up left", "window release left"}},
        {Qt::RightButton, over, {"down right", "up right", "window release right"}},
        {Qt::RightButton, off, {"down right", "up right", "window release right"}},
        {Qt::MiddleButton, over, {"down middle", "up middle", "window release middle"}},
    };
    for (const PressCase& press : cases) {
        const std::string name =
            nameOf(press.button) + (press.releaseAt == over ? " over" : " off");
        log.clear();
        QTest::mousePress(button, press.button, {}, over);
        EXPECT_TRUE(button->isDown()) << name;
        // Only the down report may be there yet; anything else has to wait for the release.
        EXPECT_EQ(log, Log{press.expected[0]}) << name;
        QTest::mouseMove(button, press.releaseAt);
        // The button follows the pointer while held: moving off raises it, though the mouse button
        // is still pressed.
        EXPECT_EQ(button->isDown(), press.releaseAt == over) << name;
        QTest::mouseRelease(button, press.button, {}, press.releaseAt);
        EXPECT_FALSE(button->isDown()) << name;
        EXPECT_EQ(log, press.expected) << name;
    }
}

TEST_F(BevelButtonTest, KeysClickWithoutMouseReports) {
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Space);
    // The whole log is compared, so a stray down or up report from any of the three ways would
    // fail the test.
    button->click();  // as the Key-mode letters do
    EXPECT_EQ(log, (std::vector<std::string>{"click", "click", "click"}));
}

class PressFeedbackTest : public testing::Test {
  protected:
    void SetUp() override {
        window.resize(282, 26);
        bindPressFeedback(strip);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    struct Look {
        QColor face;
        QColor caption;
    };
    static Look lookOf(const BevelButton& button) {
        return {button.faceColor(), button.captionColor()};
    }

    QWidget window;
    // Declared after the window it is built on. The feedback is bound in SetUp, when both exist.
    StripWidgets strip = buildStrip(window);
};

TEST_F(PressFeedbackTest, HeldButtonsChangeColourWhicheverMouseButtonHoldsThem) {
    const QColor red = bgrColor(0x0000FF);
    const QColor bigFace = bgrColor(0xA6B9B7);
    const QColor bigCaption = bgrColor(0xCFEDC7);
    const QColor smallFace = bgrColor(0x66997E);
    const QColor paleFace = bgrColor(0xCFE4F5);
    struct ButtonCase {
        const char* name;
        BevelButton* button;
        QColor restingFace;
        QColor restingCaption;
        QColor heldFace;
        QColor heldCaption;
    };
    // The two big buttons keep their face and turn the caption red. The small ones change only the
    // face: at rest the caption has the same colour as the face and cannot be seen, and the paler
    // face brings it out.
    const ButtonCase buttons[] = {
        {"startButton", strip.startButton, bigFace, bigCaption, bigFace, red},
        {"stopButton", strip.stopButton, bigFace, bigCaption, bigFace, red},
        {"clearButton", strip.clearButton, smallFace, smallFace, paleFace, smallFace},
        {"restartButton", strip.restartButton, smallFace, smallFace, paleFace, smallFace},
    };
    for (const ButtonCase& b : buttons) {
        // Three mouse buttons and two places to let go make six rounds for each strip button, all
        // starting from the resting colours the round before must have restored.
        for (const Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            for (const bool releaseOff : {false, true}) {
                const std::string name =
                    std::string(b.name) + " " + nameOf(mouse) + (releaseOff ? " off" : " over");
                const QPoint inside(5, 5);
                int clicks = 0;
                QColor captionAtClick;
                // The handler refers to this round's locals, so it is disconnected at the end of
                // the round. Left in place, it would write to variables that are gone.
                const auto counting = QObject::connect(b.button, &QAbstractButton::clicked, [&] {
                    ++clicks;
                    captionAtClick = b.button->captionColor();
                });
                QTest::mousePress(b.button, mouse, {}, inside);
                EXPECT_EQ(b.button->faceColor(), b.heldFace) << name;
                EXPECT_EQ(b.button->captionColor(), b.heldCaption) << name;
                // grab() paints the button afresh, which shows that the new colour is really drawn
                // and not just stored.
                EXPECT_EQ(b.button->grab().toImage().pixelColor(b.button->width() / 2, 23),
                          b.heldFace)
                    << name << ": the face shows the colour at once";
                const QPoint release = releaseOff ? QPoint(5, 40) : inside;
                // The button has to see the pointer leave before the release, as it would with a
                // real mouse.
                if (releaseOff) QTest::mouseMove(b.button, release);
                QTest::mouseRelease(b.button, mouse, {}, release);
                EXPECT_EQ(b.button->faceColor(), b.restingFace) << name;
                EXPECT_EQ(b.button->captionColor(), b.restingCaption) << name;
                const bool clicked = mouse == Qt::LeftButton && !releaseOff;
                EXPECT_EQ(clicks, clicked ? 1 : 0) << name;
                if (clicked) {
                    // The colours go back only after the click, so whatever the click starts still
                    // finds the button looking held.
                    EXPECT_EQ(captionAtClick, b.heldCaption) << name << ": held while it clicks";
                }
                QObject::disconnect(counting);
            }
        }
    }
}

TEST_F(PressFeedbackTest, KeysAndLettersClickWithoutColourFeedback) {
    for (BevelButton* button : strip.buttons()) {
        const Look resting = lookOf(*button);
        std::vector<QColor> seen;
        const auto noting = QObject::connect(button, &QAbstractButton::clicked, [&] {
            seen.push_back(button->faceColor());
            seen.push_back(button->captionColor());
        });
        button->setFocus();
        // Press and release are sent apart so that the colours can be read while Space is down.
        QTest::keyPress(button, Qt::Key_Space);
        EXPECT_EQ(button->faceColor(), resting.face);
        EXPECT_EQ(button->captionColor(), resting.caption);
        QTest::keyRelease(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
        button->click();
        // Three clicks, by Space, Return and click(), each note a face and a caption, which makes
        // six entries, all of them resting colours.
        EXPECT_EQ(seen, (std::vector<QColor>{resting.face, resting.caption, resting.face,
                                             resting.caption, resting.face, resting.caption}));
        QObject::disconnect(noting);
    }
}

}  // namespace
}  // namespace kavro
