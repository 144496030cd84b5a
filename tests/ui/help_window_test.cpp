/*
 * Exercises the help window through its public calls and simulated input: its texts, look, focus
 * order, links, placement and closing, plus the arithmetic that centres it. The fixture builds one
 * window per test and registers a recorder as the handler for the two link schemes, so an opened
 * link ends up in a list instead of a browser or mail program. A shared counter and two guarded
 * pointers tell the moment the window reports its closing from the moment it is destroyed. Tests
 * that need real focus, exposure or a native window handle first show the window and wait for it.
 */
#include "ui/help_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <vector>

#include "ui/flat_button.h"
#include "ui/window_placement.h"

// Stands in for the desktop's opening service: records every target.
class OpenedTargets final : public QObject {
    Q_OBJECT

  public:
    // Kept in opening order, so a test can check the first target at index 0 and the next at index
    // 1.
    std::vector<QUrl> opened;

  public slots:
    // Called by Qt through its name, which SetUp passes as the string "open". Renaming the slot or
    // changing its parameter compiles but breaks the link tests at run time.
    void open(const QUrl& target) { opened.push_back(target); }
};

namespace kavro {
namespace {

// Both values are macros that must expand to string literals, since QStringLiteral accepts nothing
// else. The expectations below use these constants, so they follow a changed address.
const QString kHomePage = QStringLiteral(KAVRO_HOME_PAGE);
const QString kSupportMail = QStringLiteral(KAVRO_SUPPORT_MAIL);

// The help texts separate lines with a carriage return, not a newline. Empty parts are kept:
// "a\r\rb" gives three entries, the middle one empty.
QStringList splitLines(const QString& text) { return text.split(u'\r'); }

// Whether the window, rendered, holds a pixel of exactly this colour inside the area.
bool showsColour(const QImage& image, const QRect& area, const QColor& colour) {
    // QRect's bottom() and right() are the last row and column inside the area, hence <=. An area
    // at y 384 that is 25 high ends at 408. An empty area runs no iteration and gives false.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

// Each test gets a fresh, still hidden window; those that need it on screen call showIt()
// themselves.
class HelpWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // The home page's scheme is read from its address, so the handler fits whichever scheme
        // that address uses. Without these handlers, following a link would reach the real
        // desktop.
        for (const QString& scheme : {QUrl(kHomePage).scheme(), QStringLiteral("mailto")})
            QDesktopServices::setUrlHandler(scheme, &targets, "open");
        makeWindow();
    }

    // As the main window makes one on a Help request.
    void makeWindow() {
        // Has no parent to delete it: it goes either through its own closing or in TearDown.
        helpWindow = new HelpWindow;
        reference = helpWindow;
        // Clears just the reference. helpWindow stays set until the object is really destroyed,
        // which lets the closing test observe the two steps separately.
        helpWindow->onClosed = [this] {
            ++closings;
            reference.clear();
        };
    }

    void TearDown() override {
        // URL handlers are registered for the whole process, while targets dies with the fixture,
        // so they are removed before that.
        for (const QString& scheme : {QUrl(kHomePage).scheme(), QStringLiteral("mailto")})
            QDesktopServices::unsetUrlHandler(scheme);
        // The guarded pointer is null if the window has already destroyed itself, and deleting
        // null does nothing.
        delete helpWindow.data();
    }

    void showIt() {
        helpWindow->showInFront();
        // Showing is asynchronous. Waiting for exposure keeps later checks of position, focus and
        // input from running ahead of the window system.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(helpWindow));
    }

    // Works on the full screen geometry, not the area left free by panels. There is no clamp at
    // the corner, so it suits only a screen at least as large as the window. On an 800 pixel wide
    // screen a 379 wide window gets x = 421 / 2 = 210.
    static QPoint screenCentreFor(QSize size) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return screen.topLeft() +
               QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
    }

    OpenedTargets targets;
    // Becomes null by itself when the QObject is destroyed, so it also serves as the sign that
    // deletion has happened.
    QPointer<HelpWindow> helpWindow;  // the window itself, until it is deleted
    QPointer<HelpWindow> reference;   // the main window's reference, cleared on close
    int closings = 0;
};

// A window made hidden at start costs no controls until it is first shown;
// then they show with it.
TEST_F(HelpWindowTest, BuildsItsControlsWhenFirstShown) {
    EXPECT_TRUE(helpWindow->findChildren<QWidget*>().isEmpty());
    showIt();
    // Must be fatal: with no children the loop below would pass without checking anything.
    ASSERT_FALSE(helpWindow->findChildren<QWidget*>().isEmpty());
    // Qt keeps a child hidden when it is added to a parent that is already visible, until the
    // child is shown itself. Controls built at the first show must therefore be checked for
    // visibility one by one.
    for (const QWidget* control : helpWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(control->isVisible()) << control->metaObject()->className();
    EXPECT_FALSE(helpWindow->controls().homePageLink->helpText().isEmpty());
}

TEST_F(HelpWindowTest, ShowsItsTextsExactly) {
    EXPECT_EQ(helpWindow->windowTitle(), "Mini Help & About");
    // The window has not been shown here, so this test and others rely on controls() giving usable
    // controls before the first show.
    const QStringList version = splitLines(helpWindow->controls().versionLabel->helpText());
    // Fatal, because the next line indexes the list. The contents of the second and third lines
    // are left open.
    ASSERT_EQ(version.size(), 3);
    EXPECT_EQ(version[0], "Kavro Ver1.33");
    EXPECT_EQ(helpWindow->controls().hotKeysLabel->helpText(),
              "HotKey --> Option\r"
              "Ctrl+K   Key on/off\r"
              "Ctrl+H   Help & About\r"
              "Ctrl+B   Subword on/off\r"
              "Ctrl+A   sec Checked");  // the hotkey sec mode really has
    EXPECT_EQ(helpWindow->controls().keysLabel->helpText(),
              "Enter or Space Key --> Focus Button\r"
              "\r"
              "Key Checked (Window Active)\r"
              "S --> start\r"
              "P --> stop\r"
              "R --> restsrt\r"
              "C --> clear");
    EXPECT_EQ(helpWindow->controls().mouseLabel->helpText(),
              "Window\r"
              "LeftClick --> sec Checked on/off");
    EXPECT_EQ(helpWindow->controls().homePageLink->helpText(), kHomePage);
    EXPECT_EQ(helpWindow->controls().supportMailLink->helpText(), kSupportMail);
    EXPECT_EQ(helpWindow->controls().exitButton->caption(), "Exit");
}

TEST_F(HelpWindowTest, EveryLineOfALabelIsALineOnTheScreen) {
    for (HelpLabel* label :
         {helpWindow->controls().versionLabel, helpWindow->controls().hotKeysLabel,
          helpWindow->controls().keysLabel, helpWindow->controls().mouseLabel}) {
        SCOPED_TRACE(label->helpText().toStdString());
        // Seven for the key help, its empty line included.
        const auto lines = static_cast<int>(splitLines(label->helpText()).size());
        // Measures with the label's own font, so the limits follow whichever font the machine
        // supplies.
        const QFontMetrics metrics(label->font());
        // The empty second line of the key help counts as a line too.
        EXPECT_GE(label->height(), lines * metrics.height() - 1);
        // Together with the check above, this leaves room for the lines but not for one more. With
        // seven lines of 20 pixels, heights from 139 to 159 pass.
        EXPECT_LT(label->height(), (lines + 1) * metrics.height());
        // Sized to the text: as wide as its widest line ("&" included), no wider.
        int widest = 0;
        // Measures the raw text, so an "&" swallowed as an access key mark would make the label
        // narrower than expected.
        for (const QString& line : splitLines(label->helpText()))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        EXPECT_NEAR(label->width(), widest, 2);
    }
}

TEST_F(HelpWindowTest, IsAFixedOrdinaryWindowWithItsLook) {
    EXPECT_EQ(helpWindow->size(), QSize(379, 516));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    EXPECT_EQ(helpWindow->minimumSize(), helpWindow->maximumSize());
    EXPECT_EQ(helpWindow->parentWidget(), nullptr);
    const Qt::WindowFlags flags = helpWindow->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(helpWindow->isModal());

    struct Place {
        QWidget* control;
        QPoint topLeft;
        QColor text;
    };
    // Positions are relative to the window, which makes them usable as coordinates in the grabbed
    // image too.
    const Place places[] = {
        {helpWindow->controls().versionLabel, {41, 14}, QColor(168, 74, 51)},
        {helpWindow->controls().hotKeysLabel, {41, 98}, QColor(100, 125, 40)},
        {helpWindow->controls().keysLabel, {41, 204}, QColor(218, 150, 133)},
        {helpWindow->controls().mouseLabel, {41, 364}, QColor(100, 125, 40)},
        {helpWindow->controls().homePageLink, {41, 430}, QColor(170, 180, 213)},
        {helpWindow->controls().supportMailLink, {41, 469}, QColor(170, 180, 213)},
        {helpWindow->controls().exitButton, {313, 384}, QColor(184, 124, 84)},
    };
    // grab() renders the widget without it being on screen, so no showIt() is needed.
    const QImage image = helpWindow->grab().toImage();
    const QColor background(239, 237, 228);
    // This point lies above and to the left of every control, the nearest starting at (41, 14), so
    // it shows bare background.
    EXPECT_EQ(image.pixelColor(2, 2), background);
    for (const Place& place : places) {
        // The y coordinates all differ, so the number names the failing row.
        SCOPED_TRACE(place.topLeft.y());
        EXPECT_EQ(place.control->pos(), place.topLeft);
        // The labels show the window's background around their glyphs.
        EXPECT_TRUE(showsColour(image, place.control->geometry(), place.text));
        // Exit paints a face of its own, so the background colour is not required inside it.
        if (place.control != helpWindow->controls().exitButton) {
            EXPECT_TRUE(showsColour(image, place.control->geometry(), background));
        }
    }
    EXPECT_EQ(helpWindow->controls().exitButton->size(), QSize(48, 25));
    // One pixel in from the button's corner at (313, 384), which is its face and not its caption.
    EXPECT_EQ(image.pixelColor(314, 385), QColor(225, 200, 174));

    for (HelpLabel* label :
         {helpWindow->controls().versionLabel, helpWindow->controls().hotKeysLabel,
          helpWindow->controls().keysLabel, helpWindow->controls().mouseLabel}) {
        EXPECT_EQ(label->font().pixelSize(), 17);
        EXPECT_TRUE(label->font().bold());
        EXPECT_FALSE(label->font().underline());
    }
    // The links share size and weight with the labels; the underline sets them apart.
    for (HelpLabel* link :
         {helpWindow->controls().homePageLink, helpWindow->controls().supportMailLink}) {
        EXPECT_EQ(link->font().pixelSize(), 17);
        EXPECT_TRUE(link->font().bold());
        EXPECT_TRUE(link->font().underline());
    }
}

// The window opens with the focus on none of its controls: Enter and Space
// do nothing then. Tab runs through the two links and Exit; Enter opens a
// link, and closes the window on Exit.
TEST_F(HelpWindowTest, EnterDoesNothingUntilTabReachesALinkOrExit) {
    showIt();
    QApplication::setActiveWindow(helpWindow);
    // QApplication::focusWidget() is null while no window of the program is active, and the key
    // clicks below are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(helpWindow));
    const HelpWindowControls& c = helpWindow->controls();
    // Searches nested widgets as well, so a new control that accepts focus fails here even if it
    // sits inside another.
    for (QWidget* control : helpWindow->findChildren<QWidget*>()) {
        const bool reached =
            control == c.homePageLink || control == c.supportMailLink || control == c.exitButton;
        EXPECT_EQ(control->focusPolicy(), reached ? Qt::TabFocus : Qt::NoFocus)
            << control->metaObject()->className();
    }
    // Clicking a control that refuses focus must leave the focus on the window itself.
    QTest::mouseClick(c.keysLabel, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), helpWindow);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(helpWindow, key);
    EXPECT_TRUE(helpWindow->isVisible());
    EXPECT_EQ(closings, 0);
    EXPECT_TRUE(targets.opened.empty());

    // The fourth Tab checks that the order wraps from Exit to the first link, and leaves the focus
    // there for the key presses that follow.
    for (QWidget* next : std::initializer_list<QWidget*>{c.homePageLink, c.supportMailLink,
                                                         c.exitButton, c.homePageLink}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    QTest::keyClick(c.homePageLink, Qt::Key_Space);  // Space is no key of a link
    EXPECT_TRUE(targets.opened.empty());
    QTest::keyClick(c.homePageLink, Qt::Key_Return);
    // Sent to whatever has the focus, so opening a link must not have taken it away; the next two
    // Tabs depend on that.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(c.supportMailLink, Qt::Key_Enter);
    ASSERT_EQ(targets.opened.size(), 2u);
    EXPECT_EQ(targets.opened[0], QUrl(kHomePage));
    EXPECT_EQ(targets.opened[1].scheme(), "mailto");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(c.exitButton, Qt::Key_Return);
    // Exactly one, so the closing is reported neither twice nor by the earlier keys.
    EXPECT_EQ(closings, 1);
}

TEST_F(HelpWindowTest, LinksOpenTheirTargetsUnderTheHandPointer) {
    showIt();
    EXPECT_EQ(helpWindow->controls().homePageLink->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(helpWindow->controls().supportMailLink->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(helpWindow->controls().versionLabel->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(helpWindow->controls().homePageLink, Qt::LeftButton);
    QTest::mouseClick(helpWindow->controls().supportMailLink, Qt::LeftButton);
    ASSERT_EQ(targets.opened.size(), 2u);
    EXPECT_EQ(targets.opened[0], QUrl(kHomePage));
    // Compared in encoded form, so the subject's exact spelling and escaping count.
    EXPECT_EQ(targets.opened[1].toEncoded(),
              QUrl(QStringLiteral("mailto:") + kSupportMail).toEncoded() + "?Subject=Kavro");
    EXPECT_EQ(targets.opened[1].scheme(), "mailto");
    // path() leaves out the query, so the address stands alone without the subject.
    EXPECT_EQ(targets.opened[1].path(), kSupportMail);
    EXPECT_TRUE(helpWindow->isVisible());

    // Only a left click over the link counts; the other texts are no links.
    QTest::mouseClick(helpWindow->controls().homePageLink, Qt::RightButton);
    QTest::mousePress(helpWindow->controls().homePageLink, Qt::LeftButton);
    // The position is relative to the link, so (-10, -10) is above and left of it: a press that
    // starts on the link but ends off it.
    QTest::mouseRelease(helpWindow->controls().homePageLink, Qt::LeftButton, {}, QPoint(-10, -10));
    QTest::mouseClick(helpWindow->controls().versionLabel, Qt::LeftButton);
    QTest::mouseClick(helpWindow->controls().mouseLabel, Qt::LeftButton);
    // Still the two targets from the first clicks.
    EXPECT_EQ(targets.opened.size(), 2u);
}

TEST_F(HelpWindowTest, ShowsCentredFirstAndThenStaysWhereItIsPut) {
    showIt();
    // Both sides include the window frame: pos() is the frame's corner, and the size comes from
    // frameGeometry().
    EXPECT_EQ(helpWindow->pos(), screenCentreFor(helpWindow->frameGeometry().size()));
    helpWindow->move(10, 20);
    helpWindow->hide();
    helpWindow->showInFront();  // Help again, while the window exists
    EXPECT_EQ(helpWindow->pos(), QPoint(10, 20));
    // Repeated on a window that is already visible, which must not centre it again either.
    helpWindow->showInFront();
    EXPECT_EQ(helpWindow->pos(), QPoint(10, 20));
}

TEST_F(HelpWindowTest, HelpAgainRestoresAMinimisedWindowWhereItWas) {
    showIt();
    helpWindow->move(30, 40);
    helpWindow->setWindowState(Qt::WindowMinimized);
    // If the platform ignored the minimising, the checks below would pass without showing a
    // restore.
    ASSERT_TRUE(helpWindow->isMinimized());
    helpWindow->showInFront();
    EXPECT_FALSE(helpWindow->isMinimized());
    EXPECT_TRUE(helpWindow->isVisible());
    EXPECT_EQ(helpWindow->pos(), QPoint(30, 40));
}

TEST_F(HelpWindowTest, ClosingByAnyMeansDestroysItAndANewOneIsCentredAgain) {
    // Each entry pairs a name for the failure trace with an action on a shown window. The second
    // goes through the native window handle, which exists only once the window has been created on
    // screen.
    const std::pair<const char*, std::function<void(HelpWindow&)>> ways[] = {
        {"Exit button",
         [](HelpWindow& window) {
             QTest::mouseClick(window.controls().exitButton, Qt::LeftButton);
         }},
        {"close request of the window system",
         [](HelpWindow& window) { window.windowHandle()->close(); }},
        {"close", [](HelpWindow& window) { window.close(); }},
        {"Escape", [](HelpWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
    };
    for (const auto& [name, closeIt] : ways) {
        SCOPED_TRACE(name);
        // The fixture is shared by all rounds, so the count starts again for each.
        closings = 0;
        showIt();
        // Copied before closing, since the labels go with the window; the replacement must show
        // the same texts.
        const QString texts = helpWindow->controls().versionLabel->helpText() +
                              helpWindow->controls().hotKeysLabel->helpText() +
                              helpWindow->controls().keysLabel->helpText() +
                              helpWindow->controls().mouseLabel->helpText();
        // Moves it off centre, so a new window that inherited the old position would be noticed.
        helpWindow->move(5, 5);
        closeIt(*helpWindow);
        // The reference goes at once, the window itself once the event is handled.
        EXPECT_EQ(closings, 1);
        EXPECT_TRUE(reference.isNull());
        // Runs the event loop for up to a second, giving a deferred deletion the chance to happen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return helpWindow.isNull(); }, 1000));

        // Overwrites both pointers, so it has to follow the wait above. The window made in the
        // last round is left to TearDown.
        makeWindow();
        showIt();
        EXPECT_EQ(helpWindow->pos(), screenCentreFor(helpWindow->frameGeometry().size()));
        EXPECT_EQ(helpWindow->controls().versionLabel->helpText() +
                      helpWindow->controls().hotKeysLabel->helpText() +
                      helpWindow->controls().keysLabel->helpText() +
                      helpWindow->controls().mouseLabel->helpText(),
                  texts);
    }
}

// Needs no window: the function is given the screen and size directly, so odd screens can be tried
// on any machine.
TEST(CentredOnScreen, HalvesTheRoomLeftAndNeverGoesPastTheCorner) {
    struct Case {
        QRect screen;
        QSize window;
        QPoint expected;
    };
    // Odd remainders round down: 1920 - 385 = 1535 gives 767. On the 480 high screen, 480 - 516 is
    // negative, so y stays at the edge, 0. For the shifted screen the halves are added to its
    // corner: 1920 + 210 = 2130 and 100 + 42 = 142.
    const Case cases[] = {
        {{0, 0, 800, 600}, {379, 516}, {210, 42}},
        {{0, 0, 1920, 1080}, {385, 545}, {767, 267}},
        {{0, 0, 379, 516}, {379, 516}, {0, 0}},
        {{0, 0, 640, 480}, {379, 516}, {130, 0}},  // too high: top at the screen's edge
        {{0, 0, 300, 300}, {379, 516}, {0, 0}},
        {{1920, 100, 800, 600}, {379, 516}, {2130, 142}},  // a screen right of another
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centredOnScreen(c.screen, c.window), c.expected)
            << c.screen.x() << "," << c.screen.y() << " " << c.window.width();
    }
}

}  // namespace
}  // namespace kavro

#include "help_window_test.moc"
