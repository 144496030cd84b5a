/*
 * Checks a button that any mouse button can hold down, and the colour feedback bound to a strip of
 * such buttons, by sending simulated mouse and key events to shown windows. The first fixture
 * writes the button's callbacks, its click signal and the releases that reach the parent window
 * into one log, so their order can be compared as well as their number. The second reads face and
 * caption colours before, during and after a press. Both wait in their set-up until the window is
 * active, since the key tests give a button the focus.
 */
#include "ui/cute_button.h"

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

std::string NameOf(Qt::MouseButton button) {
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
    // Qt offers a mouse event that a child ignores to its parent, so an entry here means the
    // button let that release through.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (log != nullptr) log->push_back("window release " + NameOf(event->button()));
    }
};

class CuteButtonTest : public testing::Test {
  protected:
    void SetUp() override {
        window.log = &log;
        window.resize(200, 60);
        button->setGeometry(20, 10, 55, 25);
        button->SetCaption(QStringLiteral("start"));
        button->OnMouseDown = [this](Qt::MouseButton b) { log.push_back("down " + NameOf(b)); };
        button->OnMouseUp = [this](Qt::MouseButton b) { log.push_back("up " + NameOf(b)); };
        QObject::connect(button, &QAbstractButton::clicked, [this] { log.push_back("click"); });
        window.show();
        QApplication::setActiveWindow(&window);
        // A fatal failure in SetUp keeps the test body from running against an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Both points are in the button's coordinates. With the button at (20, 10), the second one is
    // (5, 40) in the window, left of the button and still within 200 by 60.
    const QPoint over{10, 10};
    const QPoint off{-15, 30};  // on the window, beside the button
    // Declared before the window, which keeps a pointer to it, so the log outlives the window.
    std::vector<std::string> log;
    Window window;
    TCuteButton* button = new TCuteButton(
        window, {BgrColor(0xA6B9B7), BgrColor(0xCFEDC7), BgrColor(0x008080), Qt::AlignCenter});
};

TEST_F(CuteButtonTest, AnyMouseButtonHoldsItDownAndReportsDownAndUp) {
    using Log = std::vector<std::string>;
    struct PressCase {
        Qt::MouseButton button;
        QPoint releaseAt;
        Log expected;
    };
    // Only a left release over the button clicks, and the click comes before the up report. That
    // release is also the only one the window does not get; in the other rows it arrives there
    // after the up report.
    const PressCase cases[] = {
        {Qt::LeftButton, over, {"down left", "click", "up left"}},
        {Qt::LeftButton, off, {"down left", "up left", "window release left"}},
        {Qt::RightButton, over, {"down right", "up right", "window release right"}},
        {Qt::RightButton, off, {"down right", "up right", "window release right"}},
        {Qt::MiddleButton, over, {"down middle", "up middle", "window release middle"}},
    };
    for (const PressCase& press : cases) {
        const std::string name =
            NameOf(press.button) + (press.releaseAt == over ? " over" : " off");
        log.clear();
        QTest::mousePress(button, press.button, {}, over);
        EXPECT_TRUE(button->isDown()) << name;
        // A press alone logs one entry: the click and the up report have to wait for the release.
        EXPECT_EQ(log, Log{press.expected[0]}) << name;
        QTest::mouseMove(button, press.releaseAt);
        // Moving off lifts the button while the mouse button is still held. It adds no log entry,
        // as the comparison of the whole log after the release shows.
        EXPECT_EQ(button->isDown(), press.releaseAt == over) << name;
        QTest::mouseRelease(button, press.button, {}, press.releaseAt);
        EXPECT_FALSE(button->isDown()) << name;
        EXPECT_EQ(log, press.expected) << name;
    }
}

TEST_F(CuteButtonTest, KeysClickWithoutMouseReports) {
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Space);
    button->click();  // as the Key-mode letters do
    // The exact list also proves that neither keys nor click() produce a down or up entry.
    EXPECT_EQ(log, (std::vector<std::string>{"click", "click", "click"}));
}

class PressFeedbackTest : public testing::Test {
  protected:
    void SetUp() override {
        window.resize(282, 26);
        BindPressFeedback(strip);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    struct Look {
        QColor face;
        QColor caption;
    };
    static Look LookOf(const TCuteButton& button) {
        return {button.FaceColor(), button.CaptionColor()};
    }

    // Must come before the strip, whose initialiser builds it on this window.
    QWidget window;
    StripWidgets strip = BuildStrip(window);
};

TEST_F(PressFeedbackTest, HeldButtonsChangeColourWhicheverMouseButtonHoldsThem) {
    const QColor red = BgrColor(0x0000FF);
    const QColor bigFace = BgrColor(0xA6B9B7);
    const QColor bigCaption = BgrColor(0xCFEDC7);
    const QColor smallFace = BgrColor(0x66997E);
    const QColor paleFace = BgrColor(0xCFE4F5);
    struct ButtonCase {
        const char* name;
        TCuteButton* button;
        QColor restingFace;
        QColor restingCaption;
        QColor heldFace;
        QColor heldCaption;
    };
    // The first two keep their face and turn the caption red. The other two have a caption of the
    // same colour as the resting face, so it stands out only while the paler held face is shown.
    const ButtonCase buttons[] = {
        {"CuteButton1", strip.CuteButton1, bigFace, bigCaption, bigFace, red},
        {"CuteButton2", strip.CuteButton2, bigFace, bigCaption, bigFace, red},
        {"CuteButton3", strip.CuteButton3, smallFace, smallFace, paleFace, smallFace},
        {"CuteButton4", strip.CuteButton4, smallFace, smallFace, paleFace, smallFace},
    };
    // Four buttons, three mouse buttons and two release points make 24 presses. Each must end in
    // the resting colours, because the next one starts from them.
    for (const ButtonCase& b : buttons) {
        for (const Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            for (const bool releaseOff : {false, true}) {
                const std::string name =
                    std::string(b.name) + " " + NameOf(mouse) + (releaseOff ? " off" : " over");
                const QPoint inside(5, 5);
                int clicks = 0;
                // Filled in by the click handler; it stays an invalid colour if no click comes.
                QColor captionAtClick;
                const auto counting = QObject::connect(b.button, &QAbstractButton::clicked, [&] {
                    ++clicks;
                    captionAtClick = b.button->CaptionColor();
                });
                QTest::mousePress(b.button, mouse, {}, inside);
                EXPECT_EQ(b.button->FaceColor(), b.heldFace) << name;
                EXPECT_EQ(b.button->CaptionColor(), b.heldCaption) << name;
                // grab() renders the button now, so this looks at the painted face and not just at
                // the colour the button reports.
                EXPECT_EQ(b.button->grab().toImage().pixelColor(b.button->width() / 2, 23),
                          b.heldFace)
                    << name << ": the face shows the colour at once";
                // Row 40 is further down than the whole 26 pixel window is high, so this release
                // is clear of the button.
                const QPoint release = releaseOff ? QPoint(5, 40) : inside;
                if (releaseOff) QTest::mouseMove(b.button, release);
                QTest::mouseRelease(b.button, mouse, {}, release);
                EXPECT_EQ(b.button->FaceColor(), b.restingFace) << name;
                EXPECT_EQ(b.button->CaptionColor(), b.restingCaption) << name;
                const bool clicked = mouse == Qt::LeftButton && !releaseOff;
                EXPECT_EQ(clicks, clicked ? 1 : 0) << name;
                // The feedback may return to resting only after the click: a handler of clicked
                // still sees the held caption.
                if (clicked) {
                    EXPECT_EQ(captionAtClick, b.heldCaption) << name << ": held while it clicks";
                }
                // The handler refers to locals of this pass, so it must be gone before they are.
                QObject::disconnect(counting);
            }
        }
    }
}

TEST_F(PressFeedbackTest, KeysAndLettersClickWithoutColourFeedback) {
    for (TCuteButton* button : strip.Buttons()) {
        // Taken before any key is sent, as the measure for all the later checks.
        const Look resting = LookOf(*button);
        std::vector<QColor> seen;
        const auto noting = QObject::connect(button, &QAbstractButton::clicked, [&] {
            seen.push_back(button->FaceColor());
            seen.push_back(button->CaptionColor());
        });
        button->setFocus();
        // The space bar holds a button down until it is let go, so a wrongly bound feedback would
        // show between the press and the release.
        QTest::keyPress(button, Qt::Key_Space);
        EXPECT_EQ(button->FaceColor(), resting.face);
        EXPECT_EQ(button->CaptionColor(), resting.caption);
        QTest::keyRelease(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
        button->click();
        // Space, Return and click() each click once and note two colours, which makes six entries,
        // all resting ones.
        EXPECT_EQ(seen, (std::vector<QColor>{resting.face, resting.caption, resting.face,
                                             resting.caption, resting.face, resting.caption}));
        // The handler writes to a vector that ends with this pass of the loop.
        QObject::disconnect(noting);
    }
}

}  // namespace
}  // namespace kavro
