#include "ui/flat_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <optional>

namespace kavro {
namespace {

QFont pixelFont(const char* family, int pixelHeight, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// Colours far apart, so every glyph pixel is told from the face.
const FlatButton::Look kLook{QColor(225, 200, 174),
                             QColor(255, 255, 255),
                             pixelFont("Liberation Serif", 12, true),
                             QColor(0, 0, 160),
                             pixelFont("Liberation Sans", 22, false),
                             QColor(160, 0, 0)};

// Where the caption left its ink: everything that is not the face colour.
struct Ink {
    QRect box;
    // Both counters take exact matches only. Smoothed glyph edges have mixed colours, so they
    // widen the box without being counted.
    int pixelsOfFontColor{0};
    int pixelsOfActiveFontColor{0};
};

// The face must be the colour the button shows at that moment; with the other one, nearly the
// whole button would count as ink. Without ink the box stays null.
Ink inkOf(const QImage& image, const QColor& face) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == face) continue;
            ink.box |= QRect(x, y, 1, 1);
            if (pixel == kLook.fontColor) ++ink.pixelsOfFontColor;
            if (pixel == kLook.activeFontColor) ++ink.pixelsOfActiveFontColor;
        }
    return ink;
}

class FlatButtonTest : public testing::Test {
  protected:
    void SetUp() override {
        window.resize(300, 120);
        edit->setGeometry(10, 80, 100, 25);
        button->setGeometry(100, 20, 120, 40);
        button->onClick = [this] { ++clicks; };
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The edit has the focus from the start, so a button that took it would be noticed.
        edit->setFocus();
        // The pointer starts away from the button.
        QTest::mouseMove(&window, QPoint(5, 5));
    }

    // Renders the current state directly, so tests need not wait for a repaint.
    QImage rendered() const { return button->grab().toImage(); }
    // One pixel in from the corner, well away from the centred caption.
    QColor faceAt(const QImage& image) const { return image.pixelColor(1, 1); }
    QPoint insidePoint() const { return button->rect().center(); }
    // In the button's coordinates. With the button at (100, 20) this is (70, 30) in the window, 30
    // pixels left of the button.
    static QPoint outsidePoint() { return QPoint(-30, 10); }

    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    FlatButton* button = new FlatButton(window, QStringLiteral("Exit"), kLook);
    int clicks = 0;
};

TEST_F(FlatButtonTest, ClicksOnALeftReleaseOverItAfterAPressOnIt) {
    struct Case {
        const char* name;
        Qt::MouseButton mouseButton;
        // Without a value, no move is sent between the press and the release.
        std::optional<QPoint> movedTo;  // while held
        QPoint releasedAt;
        int clicks;
    };
    const QPoint inside = insidePoint();
    // Where the pointer went while held does not matter, only where it is released: out and back
    // still clicks. Position (0, 0) is the button's first pixel and counts as over it.
    const Case cases[] = {
        {"left, released over it", Qt::LeftButton, std::nullopt, inside, 1},
        {"left, released at its corner", Qt::LeftButton, std::nullopt, QPoint(0, 0), 1},
        {"left, released elsewhere", Qt::LeftButton, outsidePoint(), outsidePoint(), 0},
        {"left, moved out and back", Qt::LeftButton, outsidePoint(), inside, 1},
        {"right button", Qt::RightButton, std::nullopt, inside, 0},
        {"middle button", Qt::MiddleButton, std::nullopt, inside, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        QTest::mousePress(button, c.mouseButton, {}, inside);
        if (c.movedTo) QTest::mouseMove(button, *c.movedTo);
        QTest::mouseRelease(button, c.mouseButton, {}, c.releasedAt);
        EXPECT_EQ(clicks, c.clicks);
        // Parks the pointer again so that hovering does not carry over into the next case.
        QTest::mouseMove(&window, QPoint(5, 5));
    }
}

// A click leaves the focus where it was; Tab reaches the button, which then
// clicks on Enter and Space and shows a dotted frame inside its face, in the
// caption's colour. Without the focus its picture has no such frame.
TEST_F(FlatButtonTest, TakesTheFocusOnlyByTabAndThenClicksOnEnterAndSpace) {
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
    const QImage unfocused = rendered();
    QTest::mouseClick(button, Qt::LeftButton, {}, insidePoint());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit->hasFocus());
    // Keys go to the focused control and never reach the button.
    QTest::keyClick(edit, Qt::Key_Space);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);

    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    QTest::mouseMove(&window, QPoint(5, 5));
    const QImage focused = rendered();
    const auto frameDots = [](const QImage& image, int y) {
        int dots = 0;
        for (int x = 2; x < image.width() - 2; ++x)
            dots += image.pixelColor(x, y) == kLook.fontColor;
        return dots;
    };
    EXPECT_GT(frameDots(focused, 2), 10);
    EXPECT_GT(frameDots(focused, button->height() - 3), 10);
    EXPECT_EQ(frameDots(unfocused, 2), 0);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(button, key);
    EXPECT_EQ(clicks, 4);
    // With a modifier the key is not the button's.
    QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 4);

    QTest::keyClick(button, Qt::Key_Tab);
    EXPECT_FALSE(button->hasFocus());
    EXPECT_EQ(frameDots(rendered(), 2), 0);
}

TEST_F(FlatButtonTest, FaceIsThePressedColourOnlyWhileHeldOverIt) {
    EXPECT_EQ(faceAt(rendered()), kLook.color);
    QTest::mousePress(button, Qt::LeftButton, {}, insidePoint());
    EXPECT_EQ(faceAt(rendered()), kLook.pressedColor);
    // Leaving while held only changes the look. The press is kept, as the return to the pressed
    // colour on moving back shows.
    QTest::mouseMove(button, outsidePoint());
    EXPECT_EQ(faceAt(rendered()), kLook.color);
    QTest::mouseMove(button, insidePoint());
    EXPECT_EQ(faceAt(rendered()), kLook.pressedColor);
    QTest::mouseRelease(button, Qt::LeftButton, {}, insidePoint());
    EXPECT_EQ(faceAt(rendered()), kLook.color);
    // A right press is no press of this button.
    QTest::mousePress(button, Qt::RightButton, {}, insidePoint());
    EXPECT_EQ(faceAt(rendered()), kLook.color);
    QTest::mouseRelease(button, Qt::RightButton, {}, insidePoint());

    // Hidden while held, it shows again unpressed, and that release is not a click.
    clicks = 0;
    QTest::mousePress(button, Qt::LeftButton, {}, insidePoint());
    // Hiding has to drop the held state, or the button would come back in its pressed colour and
    // take the later release as a click.
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(faceAt(rendered()), kLook.color);
    QTest::mouseRelease(button, Qt::LeftButton, {}, insidePoint());
    // Counted from the reset above, because the first press and release of this test did click.
    EXPECT_EQ(clicks, 0);
}

TEST_F(FlatButtonTest, CaptionIsInTheActiveFontWhileThePointerIsOverIt) {
    const Ink away = inkOf(rendered(), kLook.color);
    EXPECT_GT(away.pixelsOfFontColor, 0);
    EXPECT_EQ(away.pixelsOfActiveFontColor, 0);

    QTest::mouseMove(button, insidePoint());
    // Unless Qt has noticed the pointer, the colour checks below would say nothing about hovering.
    ASSERT_TRUE(button->underMouse());
    const Ink over = inkOf(rendered(), kLook.color);
    // The fonts have different colours, so finding none of the resting colour shows that the whole
    // caption changed.
    EXPECT_EQ(over.pixelsOfFontColor, 0);
    EXPECT_GT(over.pixelsOfActiveFontColor, 0);
    // The active font of this look is much the taller.
    EXPECT_GT(over.box.height(), away.box.height() + 4);

    QTest::mouseMove(&window, QPoint(5, 5));
    EXPECT_EQ(inkOf(rendered(), kLook.color).pixelsOfActiveFontColor, 0);
}

TEST_F(FlatButtonTest, CaptionIsCentredAndShowsItsAmpersand) {
    EXPECT_EQ(button->caption(), "Exit");
    const QRect box = inkOf(rendered(), kLook.color).box;
    // For 120 by 40 pixels this is (59, 19). The vertical tolerance is wider because the ink of a
    // word need not lie evenly within its line height.
    const QPoint centre = button->rect().center();
    EXPECT_NEAR(box.center().x(), centre.x(), 2);
    EXPECT_NEAR(box.center().y(), centre.y(), 4);

    // "&" is a character of its own here, not the mark of an access key.
    FlatButton plain(window, QStringLiteral("AB"), kLook);
    // Differs from the other button only in the "&", with the same look and size, so any extra
    // width of ink comes from that character.
    FlatButton ampersand(window, QStringLiteral("A&B"), kLook);
    for (FlatButton* each : {&plain, &ampersand}) each->setGeometry(0, 0, 120, 40);
    EXPECT_EQ(ampersand.caption(), "A&B");
    const int plainWidth = inkOf(plain.grab().toImage(), kLook.color).box.width();
    const int ampersandWidth = inkOf(ampersand.grab().toImage(), kLook.color).box.width();
    // Without the "&" both captions would be about equally wide; the margin of 4 is more than
    // rounding could add.
    EXPECT_GT(ampersandWidth, plainWidth + 4);
}

}  // namespace
}  // namespace kavro
