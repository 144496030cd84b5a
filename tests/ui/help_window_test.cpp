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

#include "ui/shine_speed_button.h"

// Stands in for the desktop's opening service: records every target.
class OpenedTargets final : public QObject {
    Q_OBJECT

  public:
    std::vector<QUrl> opened;

  public slots:
    void Open(const QUrl& target) { opened.push_back(target); }
};

namespace kavro {
namespace {

const QString kHomePage = QStringLiteral(KAVRO_HOME_PAGE);
const QString kSupportMail = QStringLiteral(KAVRO_SUPPORT_MAIL);

QStringList Lines(const QString& text) { return text.split(u'\r'); }

// Whether the window, rendered, holds a pixel of exactly this colour inside the area.
bool ShowsColour(const QImage& image, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

class HelpWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const QString& scheme : {QUrl(kHomePage).scheme(), QStringLiteral("mailto")})
            QDesktopServices::setUrlHandler(scheme, &targets, "Open");
        MakeWindow();
    }

    // As the main window makes one on a Help request.
    void MakeWindow() {
        form = new TForm3;
        reference = form;
        form->OnClosed = [this] {
            ++closings;
            reference.clear();
        };
    }

    void TearDown() override {
        for (const QString& scheme : {QUrl(kHomePage).scheme(), QStringLiteral("mailto")})
            QDesktopServices::unsetUrlHandler(scheme);
        delete form.data();
    }

    void ShowIt() {
        form->ShowInFront();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    static QPoint ScreenCentreFor(QSize size) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return screen.topLeft() +
               QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
    }

    OpenedTargets targets;
    QPointer<TForm3> form;       // the window itself, until it is deleted
    QPointer<TForm3> reference;  // the main window's reference, cleared on close
    int closings = 0;
};

TEST_F(HelpWindowTest, ShowsItsTextsExactly) {
    EXPECT_EQ(form->windowTitle(), "Mini Help & About");
    const QStringList version = Lines(form->Label1->Text());
    ASSERT_EQ(version.size(), 3);
    EXPECT_EQ(version[0], "Kavro Ver1.33");
    EXPECT_EQ(form->Label2->Text(),
              "HotKey --> Option\r"
              "Ctrl+K   Key on/off\r"
              "Ctrl+H   Help & About\r"
              "Ctrl+B   Subword on/off\r"
              "Ctrl+E   sec Checked");
    EXPECT_EQ(form->Label3->Text(),
              "Enter or Space Key --> Focus Button\r"
              "\r"
              "Key Checked (Window Active)\r"
              "S --> start\r"
              "P --> stop\r"
              "R --> restsrt\r"
              "C --> clear");
    EXPECT_EQ(form->Label4->Text(),
              "Window\r"
              "LeftClick --> sec Checked on/off");
    EXPECT_EQ(form->Label5->Text(), kHomePage);
    EXPECT_EQ(form->Label7->Text(), kSupportMail);
    EXPECT_EQ(form->ShineSpeedButton1->Caption(), "Exit");
}

TEST_F(HelpWindowTest, EveryLineOfALabelIsALineOnTheScreen) {
    for (THelpLabel* label : {form->Label1, form->Label2, form->Label3, form->Label4}) {
        SCOPED_TRACE(label->Text().toStdString());
        const auto lines = static_cast<int>(Lines(label->Text()).size());
        const QFontMetrics metrics(label->font());
        // The empty second line of the key help counts as a line too.
        EXPECT_GE(label->height(), lines * metrics.height() - 1);
        EXPECT_LT(label->height(), (lines + 1) * metrics.height());
        // Sized to the text: as wide as its widest line ("&" included), no wider.
        int widest = 0;
        for (const QString& line : Lines(label->Text()))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        EXPECT_NEAR(label->width(), widest, 2);
    }
}

TEST_F(HelpWindowTest, IsAFixedOrdinaryWindowWithItsLook) {
    EXPECT_EQ(form->size(), QSize(379, 516));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->parentWidget(), nullptr);
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form->isModal());

    struct Place {
        QWidget* control;
        QPoint topLeft;
        QColor text;
    };
    const Place places[] = {
        {form->Label1, {41, 14}, QColor(168, 74, 51)},
        {form->Label2, {41, 98}, QColor(100, 125, 40)},
        {form->Label3, {41, 204}, QColor(218, 150, 133)},
        {form->Label4, {41, 364}, QColor(100, 125, 40)},
        {form->Label5, {41, 430}, QColor(170, 180, 213)},
        {form->Label7, {41, 469}, QColor(170, 180, 213)},
        {form->ShineSpeedButton1, {313, 384}, QColor(184, 124, 84)},
    };
    const QImage image = form->grab().toImage();
    const QColor background(239, 237, 228);
    EXPECT_EQ(image.pixelColor(2, 2), background);
    for (const Place& place : places) {
        SCOPED_TRACE(place.topLeft.y());
        EXPECT_EQ(place.control->pos(), place.topLeft);
        // The labels show the window's background around their glyphs.
        EXPECT_TRUE(ShowsColour(image, place.control->geometry(), place.text));
        if (place.control != form->ShineSpeedButton1) {
            EXPECT_TRUE(ShowsColour(image, place.control->geometry(), background));
        }
    }
    EXPECT_EQ(form->ShineSpeedButton1->size(), QSize(48, 25));
    EXPECT_EQ(image.pixelColor(314, 385), QColor(225, 200, 174));

    for (THelpLabel* label : {form->Label1, form->Label2, form->Label3, form->Label4}) {
        EXPECT_EQ(label->font().pixelSize(), 17);
        EXPECT_TRUE(label->font().bold());
        EXPECT_FALSE(label->font().underline());
    }
    for (THelpLabel* link : {form->Label5, form->Label7}) {
        EXPECT_EQ(link->font().pixelSize(), 17);
        EXPECT_TRUE(link->font().bold());
        EXPECT_TRUE(link->font().underline());
    }
}

TEST_F(HelpWindowTest, NoControlTakesTheFocusAndKeysDoNothing) {
    ShowIt();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    for (QWidget* control : form->findChildren<QWidget*>())
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << control->metaObject()->className();
    QTest::mouseClick(form->Label3, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space})
        QTest::keyClick(form, key);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(closings, 0);
    EXPECT_TRUE(targets.opened.empty());
}

TEST_F(HelpWindowTest, LinksOpenTheirTargetsUnderTheHandPointer) {
    ShowIt();
    EXPECT_EQ(form->Label5->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form->Label7->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form->Label1->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(form->Label5, Qt::LeftButton);
    QTest::mouseClick(form->Label7, Qt::LeftButton);
    ASSERT_EQ(targets.opened.size(), 2u);
    EXPECT_EQ(targets.opened[0], QUrl(kHomePage));
    EXPECT_EQ(targets.opened[1].toEncoded(),
              QUrl(QStringLiteral("mailto:") + kSupportMail).toEncoded() + "?Subject=Kavro");
    EXPECT_EQ(targets.opened[1].scheme(), "mailto");
    EXPECT_EQ(targets.opened[1].path(), kSupportMail);
    EXPECT_TRUE(form->isVisible());

    // Only a left click over the link counts; the other texts are no links.
    QTest::mouseClick(form->Label5, Qt::RightButton);
    QTest::mousePress(form->Label5, Qt::LeftButton);
    QTest::mouseRelease(form->Label5, Qt::LeftButton, {}, QPoint(-10, -10));
    QTest::mouseClick(form->Label1, Qt::LeftButton);
    QTest::mouseClick(form->Label4, Qt::LeftButton);
    EXPECT_EQ(targets.opened.size(), 2u);
}

TEST_F(HelpWindowTest, ShowsCentredFirstAndThenStaysWhereItIsPut) {
    ShowIt();
    EXPECT_EQ(form->pos(), ScreenCentreFor(form->frameGeometry().size()));
    form->move(10, 20);
    form->hide();
    form->ShowInFront();  // Help again, while the window exists
    EXPECT_EQ(form->pos(), QPoint(10, 20));
    form->ShowInFront();
    EXPECT_EQ(form->pos(), QPoint(10, 20));
}

TEST_F(HelpWindowTest, ClosingByAnyMeansDestroysItAndANewOneIsCentredAgain) {
    const std::pair<const char*, std::function<void(TForm3&)>> ways[] = {
        {"Exit button",
         [](TForm3& window) { QTest::mouseClick(window.ShineSpeedButton1, Qt::LeftButton); }},
        {"close request of the window system",
         [](TForm3& window) { window.windowHandle()->close(); }},
        {"close", [](TForm3& window) { window.close(); }},
    };
    for (const auto& [name, closeIt] : ways) {
        SCOPED_TRACE(name);
        closings = 0;
        ShowIt();
        const QString texts = form->Label1->Text() + form->Label2->Text() + form->Label3->Text() +
                              form->Label4->Text();
        form->move(5, 5);
        closeIt(*form);
        // The reference goes at once, the window itself once the event is handled.
        EXPECT_EQ(closings, 1);
        EXPECT_TRUE(reference.isNull());
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 1000));

        MakeWindow();
        ShowIt();
        EXPECT_EQ(form->pos(), ScreenCentreFor(form->frameGeometry().size()));
        EXPECT_EQ(form->Label1->Text() + form->Label2->Text() + form->Label3->Text() +
                      form->Label4->Text(),
                  texts);
    }
}

TEST(CentredOnScreen, HalvesTheRoomLeftAndNeverGoesPastTheCorner) {
    struct Case {
        QRect screen;
        QSize window;
        QPoint expected;
    };
    const Case cases[] = {
        {{0, 0, 800, 600}, {379, 516}, {210, 42}},
        {{0, 0, 1920, 1080}, {385, 545}, {767, 267}},
        {{0, 0, 379, 516}, {379, 516}, {0, 0}},
        {{0, 0, 640, 480}, {379, 516}, {130, 0}},  // too high: top at the screen's edge
        {{0, 0, 300, 300}, {379, 516}, {0, 0}},
        {{1920, 100, 800, 600}, {379, 516}, {2130, 142}},  // a screen right of another
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentredOnScreen(c.screen, c.window), c.expected)
            << c.screen.x() << "," << c.screen.y() << " " << c.window.width();
    }
}

}  // namespace
}  // namespace kavro

#include "help_window_test.moc"
