#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

#include "support/main_window_test_services.h"
#include "ui/accessible_widgets.h"
#include "ui/balloon_hints.h"
#include "ui/bevel_button.h"
#include "ui/bgr_color.h"
#include "ui/flat_button.h"
#include "ui/hot_key_field.h"
#include "ui/strip_label.h"

namespace kavro {
namespace {

class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    const StripWidgets& strip() const { return window.strip(); }
    QString display() const { return strip().timeLabel->text(); }

    // The display timers are real; they run on the fake tick.
    bool waitForCaption(const QString& caption) {
        return QTest::qWaitFor([&] { return window.windowTitle() == caption; }, 1000);
    }

    void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &window, key, modifiers);
    }

    // Before any control is made: the toolkit keeps the first interface it
    // makes for a control, and the window's build already asks for some.
    const bool interfacesInstalled{(installAccessibleInterfaces(), true)};
    MainWindowTestServices system;
    FakeTick& tick{system.tick};
    RecordingMessageBox& messages{system.messages};
    FakeClipboard& clipboard{system.clipboard};
    MainWindow window{system.services()};
    FakeRegistrar* const registrar{system.registrar};
};

TEST_F(MainWindowTest, StartsAsAStoppedStripWithTheClockInTheCaption) {
    EXPECT_EQ(window.size(), QSize(282, 26));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.pos(), QPoint(250, 250));
    EXPECT_EQ(display(), "00:00:00:000");
    EXPECT_FALSE(window.stripMenu().keyModeEntry->isChecked());
    EXPECT_FALSE(window.stripMenu().secModeEntry->isChecked());
    EXPECT_FALSE(strip().secModeMark->isVisible());
    // One timer drives the display: every 10 ms outside sec mode.
    EXPECT_TRUE(window.timeDisplay().timer.isActive());
    EXPECT_EQ(window.timeDisplay().timer.interval(), 10);
    EXPECT_TRUE(waitForCaption("00:00:00:000/13:04:05"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.windowIconText() == "00:00:00:000 :: 13:04:05"; }, 1000));
}

TEST_F(MainWindowTest, CommandsRunBothWatchesAndMoveTheFocus) {
    QTest::mouseClick(strip().startButton, Qt::LeftButton);
    EXPECT_EQ(display(), "00:00:00");  // the seconds watch writes last
    EXPECT_TRUE(strip().stopButton->hasFocus());
    tick.advance(61234);
    EXPECT_TRUE(waitForCaption("00:01:01:234/13:04:05"));

    QTest::mouseClick(strip().stopButton, Qt::LeftButton);
    EXPECT_EQ(display(), "00:01:01");
    EXPECT_TRUE(strip().startButton->hasFocus());
    tick.advance(5000);
    EXPECT_TRUE(waitForCaption("00:01:01:234/13:04:05"));

    QTest::mouseClick(strip().restartButton, Qt::LeftButton);  // restart runs on
    EXPECT_TRUE(strip().stopButton->hasFocus());
    tick.advance(1000);
    EXPECT_TRUE(waitForCaption("00:01:02:234/13:04:05"));

    QTest::mouseClick(strip().clearButton, Qt::LeftButton);  // clear while running
    EXPECT_EQ(display(), "00:00:00:000");
    EXPECT_TRUE(strip().startButton->hasFocus());
    tick.advance(1000);
    QTest::mouseClick(strip().restartButton, Qt::LeftButton);  // restart after clear: from zero
    tick.advance(250);
    EXPECT_TRUE(waitForCaption("00:00:00:250/13:04:05"));
}

TEST_F(MainWindowTest, EnterAndSpaceAlternateStartAndStop) {
    strip().startButton->setFocus();
    typeKey(Qt::Key_Return);
    tick.advance(2000);
    typeKey(Qt::Key_Enter);
    EXPECT_EQ(display(), "00:00:02");
    EXPECT_TRUE(strip().startButton->hasFocus());
    typeKey(Qt::Key_Space);  // a new start, from zero
    tick.advance(30);
    EXPECT_TRUE(strip().stopButton->hasFocus());
    EXPECT_TRUE(waitForCaption("00:00:00:030/13:04:05"));
}

// How the toolkit passes on the X server's repeats of a held key: a release
// and a press at one and the same time, marked as a repeat, or at times
// unmarked, when the press had not yet arrived as the toolkit looked for it.
enum class Repeats { Marked, Unmarked };

// A key held down: one press, a repeat every 25 ms of the fake tick and of
// the events' own times, then the real release. Each event goes where the
// focus is at that moment, as typed keys do. The count is odd, so that a hold
// taken as that many presses of a key that starts and stops by turns would
// end with the watch back where it was.
void holdKey(QWidget& window, FakeTick& tick, Qt::Key key, const QString& text, Repeats repeats) {
    constexpr quint32 kScanCode = 36;
    quint64 time = 5000;
    const auto send = [&](QEvent::Type type, bool repeat) {
        QWidget* target = QApplication::focusWidget();
        QKeyEvent event(type, key, Qt::NoModifier, kScanCode, 0, 0, text,
                        repeat && repeats == Repeats::Marked);
        event.setTimestamp(time);
        QApplication::sendEvent(target != nullptr ? target : &window, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 21; ++i) {
        tick.advance(25);
        time += 25;
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    time += 10;
    send(QEvent::KeyRelease, false);
}

TEST_F(MainWindowTest, AHeldKeyRunsItsCommandOnce) {
    const struct {
        const char* name;
        bool keyMode;
        Qt::Key key;
        QString text;
        Repeats repeats;
        const char* captionAfter;  // a second after the key came up
    } cases[] = {
        // Enter clicks on the press.
        {"Enter", false, Qt::Key_Return, "\r", Repeats::Marked, "00:00:01:525/13:04:05"},
        {"Enter, unmarked", false, Qt::Key_Return, "\r", Repeats::Unmarked,
         "00:00:01:525/13:04:05"},
        // Space clicks on the release: the real one, or the first unmarked
        // one, which cannot be told from a real one as it comes.
        {"Space", false, Qt::Key_Space, " ", Repeats::Marked, "00:00:01:000/13:04:05"},
        {"Space, unmarked", false, Qt::Key_Space, " ", Repeats::Unmarked, "00:00:01:500/13:04:05"},
        // A start from each repeat would begin the time anew every 25 ms.
        {"s in Key mode", true, Qt::Key_S, "s", Repeats::Marked, "00:00:01:525/13:04:05"},
        {"s in Key mode, unmarked", true, Qt::Key_S, "s", Repeats::Unmarked,
         "00:00:01:525/13:04:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.clear();
        ASSERT_TRUE(waitForCaption("00:00:00:000/13:04:05"));  // not the last case's caption
        if (window.stripMenu().keyModeEntry->isChecked() != c.keyMode) window.toggleKeyMode();
        if (!c.keyMode) strip().startButton->setFocus();
        holdKey(window, tick, c.key, c.text, c.repeats);
        EXPECT_TRUE(strip().stopButton->hasFocus());  // started once, and the focus moved once
        tick.advance(1000);
        EXPECT_TRUE(waitForCaption(c.captionAfter)) << window.windowTitle().toStdString();
    }
    // p stops at its press; its repeats change nothing.
    holdKey(window, tick, Qt::Key_P, "p", Repeats::Unmarked);
    tick.advance(1000);
    EXPECT_TRUE(waitForCaption("00:00:01:525/13:04:05"));
    EXPECT_TRUE(strip().startButton->hasFocus());
    // Enter pressed twice in quick succession is two presses: start, stop.
    window.toggleKeyMode();
    strip().startButton->setFocus();
    for (const auto& [type, time] : {std::pair{QEvent::KeyPress, 20000},
                                     {QEvent::KeyRelease, 20060},
                                     {QEvent::KeyPress, 20100},
                                     {QEvent::KeyRelease, 20150}}) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, 36, 0, 0, "\r");
        event.setTimestamp(static_cast<quint64>(time));
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    EXPECT_TRUE(strip().startButton->hasFocus());
    EXPECT_EQ(display(), "00:00:00");
}

TEST_F(MainWindowTest, ShiftF10AndTheMenuKeyOpenTheMenuAtTheStrip) {
    StripMenu& menu = window.stripMenu();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool keyMode;  // the focus is on no button then, but on the window
    } cases[] = {
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, false},
        {"the Menu key", Qt::Key_Menu, Qt::NoModifier, false},
        {"Shift+F10 in Key mode", Qt::Key_F10, Qt::ShiftModifier, true},
        {"the Menu key in Key mode", Qt::Key_Menu, Qt::NoModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (menu.keyModeEntry->isChecked() != c.keyMode) window.toggleKeyMode();
        typeKey(c.key, c.modifiers);
        ASSERT_TRUE(menu.popup.isVisible());
        EXPECT_EQ(menu.popup.pos(), window.mapToGlobal(QPoint(0, window.height())));
        QTest::keyClick(&menu.popup, Qt::Key_Escape);
        EXPECT_FALSE(menu.popup.isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));  // the keyboard is the strip's again
    }
    // Where the screen ends below the strip, the menu stands on it instead.
    const QRect screen = window.screen()->availableGeometry();
    window.move(window.x(), screen.bottom() - 40);
    typeKey(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menu.popup.isVisible());
    EXPECT_EQ(menu.popup.geometry().bottomLeft(), window.mapToGlobal(QPoint(0, -1)));
    QTest::keyClick(&menu.popup, Qt::Key_Escape);
    // F10 alone and Ctrl+Menu are other keys; nothing runs or opens.
    typeKey(Qt::Key_F10);
    typeKey(Qt::Key_Menu, Qt::ControlModifier);
    EXPECT_FALSE(menu.popup.isVisible());
    EXPECT_EQ(display(), "00:00:00:000");
}

// What a screen reader learns of the controls, through the toolkit's
// accessibility interfaces, in and out of Key mode (which puts single
// letters on the small buttons).
TEST_F(MainWindowTest, ControlsHaveNamesAndDescriptionsForScreenReaders) {
    const struct {
        const char* what;
        QWidget* control;
        QAccessible::Role role;
        QString name;
        QString description;
    } cases[] = {
        {"restart button", strip().restartButton, QAccessible::Button, "restart",
         "Runs the watch on from the time it was last stopped"},
        {"clear button", strip().clearButton, QAccessible::Button, "clear",
         "Sets the time back to zero"},
        {"start button", strip().startButton, QAccessible::Button, "start", ""},
        {"stop button", strip().stopButton, QAccessible::Button, "stop", ""},
        {"time", strip().timeLabel, QAccessible::StaticText, "00:00:00:000",
         "Elapsed time since the watch started. A click switches sec mode on and off"},
        {"word square", strip().wordSquare, QAccessible::StaticText, "clipboard word: none",
         "Shows which word Clipboard mode placed last. A click switches between the main word "
         "and the sub word; a double click leaves Clipboard mode"},
        {"clipboard bar", strip().clipHintBar, QAccessible::StaticText,
         "clipboard check: no difference", ""},
        {"sec mark", strip().secModeMark, QAccessible::StaticText, "sec mode off", ""},
    };
    // The small buttons' captions change with Key mode, their names do not.
    for (const bool keyMode : {false, true}) {
        if (keyMode) window.toggleKeyMode();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keyMode ? " in Key mode" : ""));
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.control);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->role(), c.role);
            EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
            if (!c.description.isEmpty()) {
                EXPECT_EQ(accessible->text(QAccessible::Description), c.description);
            }
            if (c.control != &window) {
                // Reached from the window, as a screen reader walks it.
                QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&window);
                EXPECT_GE(strip->indexOfChild(accessible), 0);
            }
        }
    }
}

// The time is read as it is shown at the moment it is asked for, also while
// it runs; the marks' names follow their modes. (How few events a screen
// reader hears of all this, the end-to-end test counts on the real bus.)
TEST_F(MainWindowTest, ScreenReadersReadTheTimeAndTheModesWhenAsked) {
    QAccessibleInterface* time = QAccessible::queryAccessibleInterface(strip().timeLabel);
    ASSERT_NE(time, nullptr);
    ASSERT_NE(time->textInterface(), nullptr);
    const auto nameOf = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };

    QTest::mouseClick(strip().startButton, Qt::LeftButton);
    tick.advance(61234);
    ASSERT_TRUE(QTest::qWaitFor([&] { return display() == "00:01:01:234"; }, 1000));
    EXPECT_EQ(time->text(QAccessible::Name), "00:01:01:234");
    EXPECT_EQ(time->textInterface()->text(0, -1), "00:01:01:234");
    EXPECT_EQ(time->textInterface()->text(3, 5), "01");
    EXPECT_EQ(time->textInterface()->characterCount(), 12);
    tick.advance(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return display() == "00:01:02:234"; }, 1000));
    EXPECT_EQ(time->textInterface()->text(0, -1), "00:01:02:234");
    // The window is a frame named by its caption, as the title bar shows it.
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    ASSERT_TRUE(waitForCaption("00:01:02:234/13:04:05"));
    EXPECT_EQ(frame->text(QAccessible::Name), "00:01:02:234/13:04:05");

    window.toggleKeyMode();
    window.toggleSecMode();
    EXPECT_EQ(nameOf(strip().keyModeMark), "Key mode on");
    EXPECT_EQ(nameOf(strip().secModeMark), "sec mode on");
    window.toggleKeyMode();
    window.toggleSecMode();
    EXPECT_EQ(nameOf(strip().keyModeMark), "Key mode off");
    EXPECT_EQ(nameOf(strip().secModeMark), "sec mode off");
}

TEST_F(MainWindowTest, SecModeSwitchesTimerAndFormat) {
    QTest::mouseClick(strip().startButton, Qt::LeftButton);
    tick.advance(62345);
    window.stripMenu().secModeEntry->trigger();
    EXPECT_TRUE(window.stripMenu().secModeEntry->isChecked());
    EXPECT_TRUE(strip().secModeMark->isVisible());
    EXPECT_EQ(strip().secModeMark->text(), "  sec");
    EXPECT_EQ(window.timeDisplay().timer.interval(), 150);
    EXPECT_TRUE(waitForCaption("00:01:02/13:04:05 Mon "));

    QTest::mouseClick(strip().clearButton, Qt::LeftButton);  // clear shows ms text at once
    EXPECT_EQ(display(), "00:00:00:000");
    EXPECT_TRUE(waitForCaption("00:00:00/13:04:05 Mon "));

    QTest::mouseClick(strip().timeLabel, Qt::LeftButton);  // a click on the time turns it off
    EXPECT_FALSE(window.stripMenu().secModeEntry->isChecked());
    EXPECT_FALSE(strip().secModeMark->isVisible());
    EXPECT_EQ(window.timeDisplay().timer.interval(), 10);
    EXPECT_TRUE(waitForCaption("00:00:00:000/13:04:05"));

    window.toggleSecMode();
    QTest::mouseClick(strip().secModeMark, Qt::LeftButton);
    EXPECT_FALSE(window.stripMenu().secModeEntry->isChecked());
}

TEST_F(MainWindowTest, KeyModePutsLettersOnTheButtons) {
    strip().stopButton->setFocus();
    window.stripMenu().keyModeEntry->trigger();
    EXPECT_TRUE(window.stripMenu().keyModeEntry->isChecked());
    EXPECT_EQ(strip().startButton->text(), "&start");
    EXPECT_EQ(strip().stopButton->text(), "sto&p");
    EXPECT_EQ(strip().clearButton->text(), "&c");
    EXPECT_EQ(strip().restartButton->text(), "&R");
    EXPECT_EQ(strip().keyModeMark->text(), "key");
    EXPECT_TRUE(isHintShown(*strip().startButton));
    EXPECT_TRUE(isHintShown(*strip().stopButton));
    for (BevelButton* button : strip().buttons()) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->hasFocus());
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);
    }

    struct LetterCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* displayAfter;
    };
    const LetterCase letters[] = {
        {Qt::Key_S, Qt::NoModifier, "00:00:00"},      // s starts
        {Qt::Key_P, Qt::NoModifier, "00:00:01"},      // p stops
        {Qt::Key_C, Qt::NoModifier, "00:00:00:000"},  // c clears
        {Qt::Key_S, Qt::ShiftModifier, "00:00:00"},   // S starts
        {Qt::Key_P, Qt::AltModifier, "00:00:01"},     // Alt+P stops
        {Qt::Key_S, Qt::AltModifier, "00:00:00"},     // Alt+S starts
    };
    for (const LetterCase& letter : letters) {
        typeKey(letter.key, letter.modifiers);
        EXPECT_EQ(display(), letter.displayAfter) << QTest::toString(letter.key);
        tick.advance(1000);
    }
    typeKey(Qt::Key_R);  // r restarts: focus on stop
    EXPECT_TRUE(strip().stopButton->hasFocus());

    window.stripMenu().keyModeEntry->trigger();
    EXPECT_FALSE(window.stripMenu().keyModeEntry->isChecked());
    EXPECT_EQ(strip().startButton->text(), "start");
    EXPECT_EQ(strip().stopButton->text(), "stop");
    EXPECT_EQ(strip().clearButton->text(), "");
    EXPECT_EQ(strip().restartButton->text(), "");
    EXPECT_EQ(strip().keyModeMark->text(), "");
    EXPECT_FALSE(isHintShown(*strip().startButton));
    EXPECT_FALSE(isHintShown(*strip().stopButton));
    EXPECT_TRUE(strip().startButton->hasFocus());
    for (BevelButton* button : strip().buttons()) EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);

    const QString before = display();
    typeKey(Qt::Key_P);  // letters do nothing now
    typeKey(Qt::Key_C);
    EXPECT_EQ(display(), before);
    typeKey(Qt::Key_Tab);
    EXPECT_TRUE(strip().startButton->hasFocus());
}

TEST_F(MainWindowTest, LettersDoNothingOutsideKeyMode) {
    window.setFocus();
    typeKey(Qt::Key_S);
    typeKey(Qt::Key_S, Qt::AltModifier);
    tick.advance(500);
    EXPECT_EQ(display(), "00:00:00:000");
    EXPECT_TRUE(waitForCaption("00:00:00:000/13:04:05"));
}

TEST_F(MainWindowTest, MenuHoldsItsEntriesInOrder) {
    const QList<QAction*> entries = window.stripMenu().popup.actions();
    const QStringList captions = {"&Key",     "&Help", "",          "S&ec",     "",
                                  "&Start",   "Sto&p", "&Clear",    "&Restart", "",
                                  "ClipHint", "",      "Clipboard", "Subword",  "",
                                  "Option",   "",      "Lap",       "Laps...",  "Copy time"};
    const std::vector<bool> checkable = {true,  false, false, true,  false, false, false,
                                         false, false, false, true,  false, true,  true,
                                         false, false, false, false, false, false};
    ASSERT_EQ(entries.size(), 20);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->text(), captions[i]) << i;
        EXPECT_EQ(entries[i]->isCheckable(), checkable[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(entries[i]->isSeparator(), captions[i].isEmpty()) << i;
    }
}

TEST_F(MainWindowTest, MenuEntriesRunTheCommandsAndShowTheModes) {
    StripMenu& menu = window.stripMenu();
    menu.startEntry->trigger();
    tick.advance(1500);
    menu.stopEntry->trigger();
    EXPECT_EQ(display(), "00:00:01");
    menu.restartEntry->trigger();
    EXPECT_TRUE(strip().stopButton->hasFocus());
    menu.clearEntry->trigger();
    EXPECT_EQ(display(), "00:00:00:000");

    window.toggleKeyMode();
    window.toggleSecMode();
    EXPECT_TRUE(menu.keyModeEntry->isChecked());
    EXPECT_TRUE(menu.secModeEntry->isChecked());
    window.toggleSecMode();
    EXPECT_FALSE(menu.secModeEntry->isChecked());
}

TEST_F(MainWindowTest, RightButtonReleaseOpensTheMenuAtThePointer) {
    for (QWidget* place :
         std::initializer_list<QWidget*>{strip().startButton, strip().timeLabel, &window}) {
        const QPoint local(5, 5);
        QTest::mousePress(place, Qt::RightButton, {}, local);
        EXPECT_FALSE(window.stripMenu().popup.isVisible());
        QTest::mouseRelease(place, Qt::RightButton, {}, local);
        EXPECT_TRUE(window.stripMenu().popup.isVisible());
        EXPECT_EQ(window.stripMenu().popup.pos(), place->mapToGlobal(local));
        window.stripMenu().popup.hide();
    }
    EXPECT_EQ(display(), "00:00:00:000");  // the right button runs no command
}

TEST_F(MainWindowTest, AnErrorInAHandlerReachesTheErrorReport) {
    // The box is captioned with the taskbar text that the display wrote last.
    QTest::mouseClick(strip().startButton, Qt::LeftButton);
    tick.advance(1000);
    QTest::mouseClick(strip().stopButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.windowIconText() == "00:00:01:000 :: 13:04:05"; }, 1000));
    window.errorReport().run([] { throw std::runtime_error("the disk is full"); });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "00:00:01:000 :: 13:04:05");
    EXPECT_EQ(messages.shown[0].text, "the disk is full");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    QTest::mouseClick(strip().startButton, Qt::LeftButton);  // and the program goes on
    EXPECT_TRUE(strip().stopButton->hasFocus());
}

TEST_F(MainWindowTest, TheIndicatorsWaitForTheFirstChangeOfTheClipboard) {
    // With Clipboard and ClipHint mode off, the first change says so in the
    // word square's hint; the window's start, which joins, changes nothing.
    EXPECT_EQ(hintText(*strip().wordSquare), "Main/SubWord");
    window.onClipboardChanged();
    EXPECT_EQ(hintText(*strip().wordSquare), "Not Clip Check");
}

TEST_F(MainWindowTest, ClipboardModeSignalsThroughTheClipboardAndTheSquares) {
    StripMenu& menu = window.stripMenu();
    const auto faceOf = [](StripLabel* label) { return label->faceColor(); };
    // What a screen reader reads: each indicator's name tells its colour.
    const auto nameOf = [](StripLabel* label) {
        return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    };
    menu.clipboardEntry->trigger();
    EXPECT_TRUE(menu.clipboardEntry->isChecked());
    EXPECT_EQ(clipboard.writes, std::vector<std::string>{"Kavro"});
    EXPECT_EQ(faceOf(strip().wordSquare), bgrColor(0x746A65));
    EXPECT_EQ(nameOf(strip().wordSquare), "clipboard word: main word");

    menu.clipHintEntry->trigger();
    EXPECT_TRUE(menu.clipHintEntry->isChecked());
    clipboard.held = "<b>not a word</b>";  // another program's text
    window.onClipboardChanged();
    EXPECT_EQ(faceOf(strip().clipHintBar), bgrColor(0x96A0BE));
    EXPECT_EQ(nameOf(strip().clipHintBar), "clipboard check: other text");
    EXPECT_EQ(hintText(*strip().wordSquare), "<b>not a word</b>");
    EXPECT_FALSE(strip().wordSquare->toolTip().contains("<b>"));  // shown as text, not markup
    clipboard.held.reset();
    window.onClipboardChanged();
    EXPECT_EQ(faceOf(strip().clipHintBar), bgrColor(0xA6AA7D));
    EXPECT_EQ(nameOf(strip().clipHintBar), "clipboard check: no text");
    EXPECT_EQ(hintText(*strip().wordSquare), "different");

    QTest::mouseClick(strip().wordSquare, Qt::LeftButton);  // a click toggles Subword mode
    EXPECT_TRUE(menu.subwordEntry->isChecked());
    EXPECT_EQ(clipboard.writes.back(), "");  // the sub word is empty
    EXPECT_EQ(nameOf(strip().wordSquare), "clipboard word: sub word");
    window.onClipboardChanged();
    EXPECT_EQ(faceOf(strip().clipHintBar), bgrColor(0x000000));  // an empty text matches it
    EXPECT_EQ(nameOf(strip().clipHintBar), "clipboard check: no difference");
    window.toggleSubwordMode();
    EXPECT_FALSE(menu.subwordEntry->isChecked());
    EXPECT_EQ(clipboard.writes.back(), "Kavro");

    QTest::mouseDClick(strip().clipHintBar,
                       Qt::LeftButton);  // a double click leaves Clipboard mode
    EXPECT_FALSE(menu.clipboardEntry->isChecked());
    EXPECT_EQ(clipboard.writes.back(), " ");
    EXPECT_EQ(faceOf(strip().wordSquare), bgrColor(0x000000));
    EXPECT_EQ(nameOf(strip().wordSquare), "clipboard word: none");

    window.close();
    EXPECT_EQ(clipboard.writes.back(), " ");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowTest, HotKeysRunTheCommandsWithoutRaisingTheStrip) {
    ASSERT_NE(registrar, nullptr);
    const std::map<int, std::vector<Combination>> expected = {
        {1, {{HotKeyControl, 'K'}}},  {2, {{HotKeyControl, 'H'}}},  {3, {{HotKeyControl, 'B'}}},
        {4, {{HotKeyControl, 'A'}}},  {5, {{HotKeyControl, 0x74}}}, {6, {{HotKeyControl, 0x75}}},
        {7, {{HotKeyControl, 0x76}}}, {8, {{HotKeyControl, 0x77}}}};
    EXPECT_EQ(registrar->registered, expected);

    registrar->press(5);  // start
    EXPECT_EQ(display(), "00:00:00");
    tick.advance(1500);
    registrar->press(9);  // lap, once it has a key
    EXPECT_EQ(window.laps().totals(), std::vector<std::uint32_t>{1500});
    registrar->press(6);  // stop
    EXPECT_EQ(display(), "00:00:01");
    registrar->press(8);  // clear
    EXPECT_EQ(display(), "00:00:00:000");
    registrar->press(4);
    EXPECT_TRUE(window.stripMenu().secModeEntry->isChecked());
    registrar->press(1);
    EXPECT_TRUE(window.stripMenu().keyModeEntry->isChecked());
    registrar->press(3);  // Subword mode, which from WordOff places the main word
    EXPECT_TRUE(window.stripMenu().clipboardEntry->isChecked());
    registrar->press(10);
    registrar->press(0);
    EXPECT_EQ(std::count(registrar->log.begin(), registrar->log.end(), "forward"), 0);

    window.close();
    EXPECT_TRUE(registrar->registered.empty());
}

TEST_F(MainWindowTest, OneHelpWindowAndAFreshOptionDialogAfterEachClose) {
    window.createDialogs();
    QPointer<HelpWindow> help = window.dialogs().helpWindow();
    ASSERT_TRUE(help);
    EXPECT_FALSE(help->isVisible());  // made hidden at start
    registrar->press(2);              // the hotkey shows it
    EXPECT_TRUE(help->isVisible());
    window.showHelp();
    EXPECT_EQ(window.dialogs().helpWindow(), help.data());  // one window, brought to the front
    help->close();
    EXPECT_EQ(window.dialogs().helpWindow(), nullptr);
    window.showHelp();
    EXPECT_NE(window.dialogs().helpWindow(), nullptr);

    QPointer<OptionDialog> dialog = window.dialogs().optionDialog();
    ASSERT_TRUE(dialog);
    window.showOptions();
    EXPECT_TRUE(dialog->isVisible());
    dialog->controls().startHotKeyField->setHotKey(0x4078);  // Ctrl+F9 for start
    dialog->onApplyClicked();                                // the Set button
    EXPECT_EQ(registrar->registered.at(5), (std::vector<Combination>{{HotKeyControl, 0x78}}));
    dialog->close();
    EXPECT_EQ(window.dialogs().optionDialog(), nullptr);  // gone at once for the next Option
    QTRY_VERIFY(dialog.isNull());                         // and destroyed
    window.showOptions();
    ASSERT_NE(window.dialogs().optionDialog(), nullptr);
    EXPECT_EQ(window.dialogs().optionDialog()->controls().startHotKeyField->hotKey(),
              0x4078);  // filled afresh
}

// Keys may change places among start, stop, restart and clear in one Set:
// the registrar refuses a combination that another index still holds, so
// every old one must be released before any new one is registered.
TEST_F(MainWindowTest, SetLetsTheFourHotKeysChangePlaces) {
    window.createDialogs();
    window.showOptions();
    OptionDialog* dialog = window.dialogs().optionDialog();
    ASSERT_NE(dialog, nullptr);
    const struct {
        const char* name;
        std::array<ShortCut, 4> fields;  // start, stop, restart, clear
    } cases[] = {
        {"start and stop swapped", {0x4075, 0x4074, 0x4076, 0x4077}},
        {"all four turned round", {0x4076, 0x4077, 0x4074, 0x4075}},
        {"back to the first keys", {0x4074, 0x4075, 0x4076, 0x4077}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t slot = 0; slot < c.fields.size(); ++slot)
            dialog->controls().hotKeyFields()[slot]->setHotKey(c.fields[slot]);
        QTest::mouseClick(dialog->controls().applyButton, Qt::LeftButton);
        for (int index = 5; index <= 8; ++index) {
            const ShortCut word = c.fields[static_cast<std::size_t>(index - 5)];
            ASSERT_TRUE(registrar->registered.contains(index)) << index;
            EXPECT_EQ(registrar->registered.at(index),
                      (std::vector<Combination>{{HotKeyControl, word.key()}}))
                << index;
        }
        EXPECT_EQ(registrar->registered.at(4), (std::vector<Combination>{{HotKeyControl, 'A'}}));
    }
}

// With both dialogs open, each shows what the other set, so that a Set in one
// never brings back keys the other just replaced.
TEST_F(MainWindowTest, TheOptionAndKeysDialogsEachShowWhatTheOtherSet) {
    window.createDialogs();
    window.showOptions();
    OptionDialog& options = *window.dialogs().optionDialog();
    options.onKeysClicked();
    KeysDialog& keys = *window.dialogs().keysDialog();

    options.controls().startHotKeyField->setHotKey(0x4078);  // Ctrl+F9
    QTest::mouseClick(options.controls().applyButton, Qt::LeftButton);
    EXPECT_EQ(keys.hotKeyField(5).hotKey(), 0x4078);
    keys.hotKeyField(6).setHotKey(0x4079);  // Ctrl+F10
    keys.onApplyClicked();
    EXPECT_EQ(registrar->registered.at(5), (std::vector<Combination>{{HotKeyControl, 0x78}}));
    EXPECT_EQ(registrar->registered.at(6), (std::vector<Combination>{{HotKeyControl, 0x79}}));
    EXPECT_EQ(options.controls().stopHotKeyField->hotKey(), 0x4079);
}

// Asked for again while minimised, either window comes back where it was.
TEST_F(MainWindowTest, AMinimisedHelpWindowOrOptionDialogComesBackWhenAskedFor) {
    window.createDialogs();
    const std::pair<QWidget*, std::function<void()>> requests[] = {
        {window.dialogs().helpWindow(), [this] { registrar->press(2); }},  // Ctrl+H
        {window.dialogs().helpWindow(), [this] { window.showHelp(); }},
        {window.dialogs().optionDialog(), [this] { window.showOptions(); }},
    };
    for (const auto& [shown, ask] : requests) {
        ask();
        ASSERT_TRUE(shown->isVisible());
        shown->move(40, 30);
        shown->setWindowState(Qt::WindowMinimized);
        ASSERT_TRUE(shown->isMinimized());
        ask();
        EXPECT_FALSE(shown->isMinimized()) << shown->windowTitle().toStdString();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->pos(), QPoint(40, 30));
    }
}

// While the watch stands still only the clock moves, so the display ticks
// when its next second begins; a command has it tick at its pace again at
// once, and sec mode keeps its own.
TEST_F(MainWindowTest, AStandingWatchTicksOnlyWhenTheClockMovesOn) {
    const QTimer& timer = window.timeDisplay().timer;
    system.clock.toNextSecond = 400;
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer.interval() == 401; }, 1000));
    EXPECT_TRUE(waitForCaption("00:00:00:000/13:04:05"));

    QTest::mouseClick(strip().startButton, Qt::LeftButton);
    EXPECT_EQ(timer.interval(), 10);
    tick.advance(1234);
    EXPECT_TRUE(waitForCaption("00:00:01:234/13:04:05"));
    EXPECT_EQ(timer.interval(), 10);

    QTest::mouseClick(strip().stopButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer.interval() == 401; }, 1000));
    QTest::mouseClick(strip().clearButton, Qt::LeftButton);
    EXPECT_TRUE(waitForCaption("00:00:00:000/13:04:05"));

    window.toggleSecMode();
    EXPECT_EQ(timer.interval(), 150);
    EXPECT_TRUE(waitForCaption("00:00:00/13:04:05 Mon "));
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer.interval() == 401; }, 1000));
}

// The running strip, drawn at fixed moments, is pixel for pixel what it was
// before the display learnt to draw cheaply. The references were taken from
// the strip as it drew with plain text drawing; on a mismatch the strip's
// picture is saved beside the temporary files for a look.
TEST_F(MainWindowTest, TheRunningStripLooksAsItAlwaysHas) {
    struct Frame {
        const char* reference;
        std::uint32_t elapsed;
        bool secMode;
        const char* display;
    };
    const Frame frames[] = {
        {"strip-01-02-03-456.png", 3723456, false, "01:02:03:456"},
        {"strip-11-11-11-111.png", 40271111, false, "11:11:11:111"},  // the font kerns "11"
        {"strip-sec-00-11-41.png", 701000, true, "00:11:41"},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.reference);
        QTest::mouseClick(strip().stopButton, Qt::LeftButton);
        QTest::mouseClick(strip().clearButton, Qt::LeftButton);
        if (window.stripMenu().secModeEntry->isChecked() != frame.secMode) window.toggleSecMode();
        QTest::mouseClick(strip().startButton, Qt::LeftButton);
        tick.advance(frame.elapsed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return display() == frame.display; }, 1000));
        // A few more ticks of the display on the same moment, however long
        // a loaded machine takes for them.
        const int readings = tick.readings();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tick.readings() >= readings + 3; }, 5000));

        const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage reference =
            QImage(QStringLiteral(KAVRO_TEST_DATA "/") + frame.reference, "PNG")
                .convertToFormat(QImage::Format_RGB32);
        if (drawn != reference) {
            const QString saved = QDir::temp().filePath(QString::fromLatin1(frame.reference));
            drawn.save(saved, "PNG");
            ADD_FAILURE() << "the strip differs from its reference; it is saved as "
                          << saved.toStdString();
        }
    }
}

}  // namespace
}  // namespace kavro
