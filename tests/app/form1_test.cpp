/*
 * Drives the strip window as a user would, with mouse clicks, keys, menu entries and pressed
 * hotkeys, and checks what its labels, caption, menu, clipboard and message box then show. The
 * form runs on fakes: a test moves the stopwatch time by advancing a fake tick, while real Qt
 * timers carry that time into the caption. So the text on the strip, which a command writes at
 * once, is compared directly, whereas captions are waited for. The fixture builds a new form for
 * each test and makes it the active window, which the key and focus checks need.
 */
#include "app/form1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "support/form_test_services.h"
#include "ui/bgr_color.h"
#include "ui/cute_button.h"
#include "ui/hints.h"
#include "ui/hot_key_field.h"
#include "ui/strip_label.h"

namespace kavro {
namespace {

// Members are built in the order they are declared and destroyed in reverse, and the fixture
// depends on it: system comes first because form is made from its services, and registrar comes
// last because its pointer is copied once, after the form has been built.
class Form1Test : public testing::Test {
  protected:
    void SetUp() override {
        form.show();
        QApplication::setActiveWindow(&form);
        // Fatal, because without an active window there is no keyboard focus, and the focus checks
        // and typed keys would then fail for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    const StripWidgets& strip() const { return form.Strip(); }
    // The time label's text can differ from the caption: after a clear in Sec mode it reads
    // 00:00:00:000 while the caption reads 00:00:00.
    QString display() const { return strip().Label1->Text(); }

    // The display timers are real; they run on the fake tick.
    bool WaitForCaption(const QString& caption) {
        // Keeps the event loop running while it polls, since the caption changes when a display
        // timer fires. Returns false after 1000 ms. The comparison is exact, a trailing blank
        // included.
        return QTest::qWaitFor([&] { return form.windowTitle() == caption; }, 1000);
    }

    void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to whatever has the focus at this moment, as from a real keyboard, so a
        // command that moves the focus also changes where the next key lands.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &form, key, modifiers);
    }

    FormTestServices system;
    FakeTick& tick{system.tick};
    RecordingMessageBox& messages{system.messages};
    InProcessViewerChain& viewerChain{system.viewerChain};
    FakeClipboard& clipboard{system.clipboard};
    TForm1 form{system.Services()};
    FakeRegistrar* const registrar{system.registrar};
};

TEST_F(Form1Test, StartsAsAStoppedStripWithTheClockInTheCaption) {
    EXPECT_EQ(form.size(), QSize(282, 26));
    // Equal minimum and maximum sizes keep the strip from being resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.pos(), QPoint(250, 250));
    EXPECT_EQ(display(), "00:00:00:000");
    EXPECT_FALSE(form.Menu().Key1->isChecked());
    EXPECT_FALSE(form.Menu().sec1->isChecked());
    EXPECT_FALSE(strip().Label3->isVisible());
    // Timer1 belongs to the millisecond display and Timer2 to Sec mode, so just one of these two
    // runs at a time.
    EXPECT_TRUE(form.Display().Timer1.isActive());
    EXPECT_FALSE(form.Display().Timer2.isActive());
    EXPECT_TRUE(form.Display().Timer3.isActive());
    // The caption is the watch's time, a slash and the time of day. The latter stays at 13:04:05
    // however far a test advances the tick, so expected captions can be fixed texts.
    EXPECT_TRUE(WaitForCaption("00:00:00:000/13:04:05"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form.windowIconText() == "00:00:00:000 :: 13:04:05"; }, 1000));
}

TEST_F(Form1Test, CommandsRunBothWatchesAndMoveTheFocus) {
    QTest::mouseClick(strip().CuteButton1, Qt::LeftButton);
    EXPECT_EQ(display(), "00:00:00");  // the seconds watch writes last
    EXPECT_TRUE(strip().CuteButton2->hasFocus());
    // 61234 ms is 1 minute, 1 second and 234 ms. The caption shows it in full; the strip shows
    // 00:01:01 after the stop.
    tick.Advance(61234);
    EXPECT_TRUE(WaitForCaption("00:01:01:234/13:04:05"));

    QTest::mouseClick(strip().CuteButton2, Qt::LeftButton);
    EXPECT_EQ(display(), "00:01:01");
    EXPECT_TRUE(strip().CuteButton1->hasFocus());
    // These 5 seconds pass while the watch is stopped and must not count. The restart below then
    // adds its 1000 ms to the old total: 62234 ms, or 00:01:02:234.
    tick.Advance(5000);
    EXPECT_TRUE(WaitForCaption("00:01:01:234/13:04:05"));

    QTest::mouseClick(strip().CuteButton4, Qt::LeftButton);  // restart runs on
    EXPECT_TRUE(strip().CuteButton2->hasFocus());
    tick.Advance(1000);
    EXPECT_TRUE(WaitForCaption("00:01:02:234/13:04:05"));

    QTest::mouseClick(strip().CuteButton3, Qt::LeftButton);  // clear while running
    EXPECT_EQ(display(), "00:00:00:000");
    EXPECT_TRUE(strip().CuteButton1->hasFocus());
    // This second falls between the clear and the restart and must be lost as well, which leaves
    // just the 250 ms that follow.
    tick.Advance(1000);
    QTest::mouseClick(strip().CuteButton4, Qt::LeftButton);  // restart after clear: from zero
    tick.Advance(250);
    EXPECT_TRUE(WaitForCaption("00:00:00:250/13:04:05"));
}

TEST_F(Form1Test, EnterAndSpaceAlternateStartAndStop) {
    // The sequence hangs on the focus: Return presses CuteButton1, which starts the watch and
    // passes the focus to CuteButton2, so Enter presses that one and stops it. The focus is then
    // back on CuteButton1 for the space bar.
    strip().CuteButton1->setFocus();
    TypeKey(Qt::Key_Return);
    tick.Advance(2000);
    TypeKey(Qt::Key_Enter);
    EXPECT_EQ(display(), "00:00:02");
    EXPECT_TRUE(strip().CuteButton1->hasFocus());
    TypeKey(Qt::Key_Space);  // a new start, from zero
    tick.Advance(30);
    EXPECT_TRUE(strip().CuteButton2->hasFocus());
    EXPECT_TRUE(WaitForCaption("00:00:00:030/13:04:05"));
}

TEST_F(Form1Test, SecModeSwitchesTimerAndFormat) {
    QTest::mouseClick(strip().CuteButton1, Qt::LeftButton);
    // 62345 ms appears as 00:01:02 in Sec mode, the milliseconds cut off. The caption also gains
    // the weekday and a trailing blank.
    tick.Advance(62345);
    form.Menu().sec1->trigger();
    EXPECT_TRUE(form.Menu().sec1->isChecked());
    EXPECT_TRUE(strip().Label3->isVisible());
    EXPECT_EQ(strip().Label3->Text(), "  sec");
    EXPECT_FALSE(form.Display().Timer1.isActive());
    EXPECT_TRUE(form.Display().Timer2.isActive());
    EXPECT_TRUE(WaitForCaption("00:01:02/13:04:05 Mon "));

    QTest::mouseClick(strip().CuteButton3, Qt::LeftButton);  // clear shows ms text at once
    EXPECT_EQ(display(), "00:00:00:000");
    EXPECT_TRUE(WaitForCaption("00:00:00/13:04:05 Mon "));

    QTest::mouseClick(strip().Label1, Qt::LeftButton);  // a click on the time turns it off
    EXPECT_FALSE(form.Menu().sec1->isChecked());
    EXPECT_FALSE(strip().Label3->isVisible());
    EXPECT_TRUE(form.Display().Timer1.isActive());
    EXPECT_FALSE(form.Display().Timer2.isActive());
    EXPECT_TRUE(WaitForCaption("00:00:00:000/13:04:05"));

    // Turns the mode on again so that the second way out can be tried: a click on Label3, which
    // shows in this mode only.
    form.sec1Click();
    QTest::mouseClick(strip().Label3, Qt::LeftButton);
    EXPECT_FALSE(form.Menu().sec1->isChecked());
}

TEST_F(Form1Test, KeyModePutsLettersOnTheButtons) {
    // A button gets the focus first, so that the loop below can show that entering Key mode takes
    // it away.
    strip().CuteButton2->setFocus();
    form.Menu().Key1->trigger();
    EXPECT_TRUE(form.Menu().Key1->isChecked());
    EXPECT_EQ(strip().CuteButton1->text(), "&start");
    EXPECT_EQ(strip().CuteButton2->text(), "sto&p");
    EXPECT_EQ(strip().CuteButton3->text(), "&c");
    EXPECT_EQ(strip().CuteButton4->text(), "&R");
    EXPECT_EQ(strip().Label2->Text(), "key");
    EXPECT_TRUE(HintShown(*strip().CuteButton1));
    EXPECT_TRUE(HintShown(*strip().CuteButton2));
    for (TCuteButton* button : strip().Buttons()) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->hasFocus());
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);
    }

    struct LetterCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* displayAfter;
    };
    // The cases are one sequence and cannot be reordered: each goes on from the state the last one
    // left, with 1000 ms passing in between. A stop reads 00:00:01 because that second passed
    // after the start; the second that passes after a stop or clear must not show, so the next
    // start reads 00:00:00.
    const LetterCase letters[] = {
        {Qt::Key_S, Qt::NoModifier, "00:00:00"},      // s starts
        {Qt::Key_P, Qt::NoModifier, "00:00:01"},      // p stops
        {Qt::Key_C, Qt::NoModifier, "00:00:00:000"},  // c clears
        {Qt::Key_S, Qt::ShiftModifier, "00:00:00"},   // S starts
        {Qt::Key_P, Qt::AltModifier, "00:00:01"},     // Alt+P stops
        {Qt::Key_S, Qt::AltModifier, "00:00:00"},     // Alt+S starts
    };
    for (const LetterCase& letter : letters) {
        TypeKey(letter.key, letter.modifiers);
        EXPECT_EQ(display(), letter.displayAfter) << QTest::toString(letter.key);
        tick.Advance(1000);
    }
    TypeKey(Qt::Key_R);  // r restarts: focus on stop
    EXPECT_TRUE(strip().CuteButton2->hasFocus());

    form.Menu().Key1->trigger();
    EXPECT_FALSE(form.Menu().Key1->isChecked());
    EXPECT_EQ(strip().CuteButton1->text(), "start");
    EXPECT_EQ(strip().CuteButton2->text(), "stop");
    EXPECT_EQ(strip().CuteButton3->text(), "");
    EXPECT_EQ(strip().CuteButton4->text(), "");
    EXPECT_EQ(strip().Label2->Text(), "");
    EXPECT_FALSE(HintShown(*strip().CuteButton1));
    EXPECT_FALSE(HintShown(*strip().CuteButton2));
    EXPECT_TRUE(strip().CuteButton1->hasFocus());
    // ClickFocus leaves the buttons out of the Tab order, which is why the Tab below leaves the
    // focus on CuteButton1.
    for (TCuteButton* button : strip().Buttons()) EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);

    // The label's text here depends on the steps before, so it is noted and compared instead of
    // being spelled out.
    const QString before = display();
    TypeKey(Qt::Key_P);  // letters do nothing now
    TypeKey(Qt::Key_C);
    EXPECT_EQ(display(), before);
    TypeKey(Qt::Key_Tab);
    EXPECT_TRUE(strip().CuteButton1->hasFocus());
}

TEST_F(Form1Test, LettersDoNothingOutsideKeyMode) {
    // With the focus on the form no button takes the keys. Had either of them started the watch,
    // the 500 ms below would show in the caption.
    form.setFocus();
    TypeKey(Qt::Key_S);
    TypeKey(Qt::Key_S, Qt::AltModifier);
    tick.Advance(500);
    EXPECT_EQ(display(), "00:00:00:000");
    EXPECT_TRUE(WaitForCaption("00:00:00:000/13:04:05"));
}

TEST_F(Form1Test, MenuHoldsSixteenEntriesInOrder) {
    const QList<QAction*> entries = form.Menu().PopupMenu1.actions();
    const QStringList captions = {"&Key",      "&Help",   "",         "S&ec",  "",         "&Start",
                                  "Sto&p",     "&Clear",  "&Restart", "",      "ClipHint", "",
                                  "Clipboard", "Subword", "",         "Option"};
    // Holds one flag per caption, at the same index. A new menu entry needs a place in both lists
    // and a new count; an empty caption stands for a separator.
    const std::vector<bool> checkable = {true,  false, false, true,  false, false, false, false,
                                         false, false, true,  false, true,  true,  false, false};
    // Fatal, because the loop runs to the menu's size and would read past the end of both lists if
    // the menu were longer.
    ASSERT_EQ(entries.size(), 16);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->text(), captions[i]) << i;
        EXPECT_EQ(entries[i]->isCheckable(), checkable[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(entries[i]->isSeparator(), captions[i].isEmpty()) << i;
    }
}

TEST_F(Form1Test, MenuEntriesRunTheCommandsAndShowTheModes) {
    TStripMenu& menu = form.Menu();
    menu.Start->trigger();
    // 1500 ms reads as 00:00:01: whole seconds are cut, not rounded.
    tick.Advance(1500);
    menu.Stop1->trigger();
    EXPECT_EQ(display(), "00:00:01");
    menu.Restart1->trigger();
    EXPECT_TRUE(strip().CuteButton2->hasFocus());
    menu.Clear1->trigger();
    EXPECT_EQ(display(), "00:00:00:000");

    // A checkable entry flips its own mark when triggered. Calling the handlers instead shows that
    // the marks follow the modes.
    form.Key1Click();
    form.sec1Click();
    EXPECT_TRUE(menu.Key1->isChecked());
    EXPECT_TRUE(menu.sec1->isChecked());
    form.sec1Click();
    EXPECT_FALSE(menu.sec1->isChecked());
}

TEST_F(Form1Test, RightButtonReleaseOpensTheMenuAtThePointer) {
    for (QWidget* place :
         std::initializer_list<QWidget*>{strip().CuteButton1, strip().Label1, &form}) {
        const QPoint local(5, 5);
        QTest::mousePress(place, Qt::RightButton, {}, local);
        // The press alone must not open the menu; it opens on the release.
        EXPECT_FALSE(form.Menu().PopupMenu1.isVisible());
        QTest::mouseRelease(place, Qt::RightButton, {}, local);
        EXPECT_TRUE(form.Menu().PopupMenu1.isVisible());
        EXPECT_EQ(form.Menu().PopupMenu1.pos(), place->mapToGlobal(local));
        // Hidden again, or the check after the next place's press would see this menu.
        form.Menu().PopupMenu1.hide();
    }
    EXPECT_EQ(display(), "00:00:00:000");  // the right button runs no command
}

TEST_F(Form1Test, AnErrorInAHandlerReachesTheErrorReport) {
    // The error report takes its caption from the window's icon text, so a known text is set
    // first.
    form.setWindowIconText("00:00:01:000 :: 13:04:05");
    form.Errors().Run([] { throw std::runtime_error("the disk is full"); });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "00:00:01:000 :: 13:04:05");
    EXPECT_EQ(messages.shown[0].text, "the disk is full");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    QTest::mouseClick(strip().CuteButton1, Qt::LeftButton);  // and the program goes on
    EXPECT_TRUE(strip().CuteButton2->hasFocus());
}

TEST_F(Form1Test, ClipboardModeSignalsThroughTheClipboardAndTheSquares) {
    TStripMenu& menu = form.Menu();
    const auto faceOf = [](TStripLabel* label) { return label->FaceColor(); };
    menu.Clipboad1->trigger();
    EXPECT_TRUE(menu.Clipboad1->isChecked());
    EXPECT_EQ(clipboard.writes, std::vector<std::string>{"Kavro"});
    EXPECT_EQ(faceOf(strip().Label4), BgrColor(0x746A65));

    menu.ClipHint1->trigger();
    EXPECT_TRUE(menu.ClipHint1->isChecked());
    // Setting the held text plays a copy made elsewhere; the form hears of it through the
    // ClipboardChanged() call that follows.
    clipboard.held = "<b>not a word</b>";  // another program's text
    viewerChain.ClipboardChanged();
    EXPECT_EQ(faceOf(strip().Label5), BgrColor(0x96A0BE));
    EXPECT_EQ(HintText(*strip().Label4), "<b>not a word</b>");
    EXPECT_FALSE(strip().Label4->toolTip().contains("<b>"));  // shown as text, not markup
    // A clipboard without text is a case of its own: the square gets a different colour than for
    // foreign text, and the hint falls back to a fixed word.
    clipboard.held.reset();
    viewerChain.ClipboardChanged();
    EXPECT_EQ(faceOf(strip().Label5), BgrColor(0xA6AA7D));
    EXPECT_EQ(HintText(*strip().Label4), "different");

    QTest::mouseClick(strip().Label4, Qt::LeftButton);  // a click toggles Subword mode
    EXPECT_TRUE(menu.sub1->isChecked());
    EXPECT_EQ(clipboard.writes.back(), "");  // the sub word is empty
    viewerChain.ClipboardChanged();
    EXPECT_EQ(faceOf(strip().Label5), BgrColor(0x000000));  // an empty text matches it
    form.sub1Click();
    EXPECT_FALSE(menu.sub1->isChecked());
    EXPECT_EQ(clipboard.writes.back(), "Kavro");

    QTest::mouseDClick(strip().Label5, Qt::LeftButton);  // a double click leaves Clipboard mode
    EXPECT_FALSE(menu.Clipboad1->isChecked());
    // Leaving the mode puts a single blank on the clipboard in place of the word, and closing the
    // form afterwards must leave that as the last write.
    EXPECT_EQ(clipboard.writes.back(), " ");
    EXPECT_EQ(faceOf(strip().Label4), BgrColor(0x000000));

    form.close();
    EXPECT_EQ(clipboard.writes.back(), " ");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Form1Test, HotKeysRunTheCommandsWithoutRaisingTheStrip) {
    ASSERT_NE(registrar, nullptr);
    // Each id maps to a list of combinations, here with one entry apiece. The codes 0x74 to 0x77
    // are the virtual keys F5 to F8.
    const std::map<int, std::vector<Combination>> expected = {
        {1, {{MOD_CONTROL, 'K'}}},  {2, {{MOD_CONTROL, 'H'}}},  {3, {{MOD_CONTROL, 'B'}}},
        {4, {{MOD_CONTROL, 'A'}}},  {5, {{MOD_CONTROL, 0x74}}}, {6, {{MOD_CONTROL, 0x75}}},
        {7, {{MOD_CONTROL, 0x76}}}, {8, {{MOD_CONTROL, 0x77}}}};
    EXPECT_EQ(registrar->registered, expected);

    registrar->Press(5);  // start
    EXPECT_EQ(display(), "00:00:00");
    tick.Advance(1500);
    registrar->Press(6);  // stop
    EXPECT_EQ(display(), "00:00:01");
    registrar->Press(8);  // clear
    EXPECT_EQ(display(), "00:00:00:000");
    registrar->Press(4);
    EXPECT_TRUE(form.Menu().sec1->isChecked());
    registrar->Press(1);
    EXPECT_TRUE(form.Menu().Key1->isChecked());
    registrar->Press(3);  // Subword mode, which from WordOff places the main word
    EXPECT_TRUE(form.Menu().Clipboad1->isChecked());
    // Ids 9 and 0 lie on either side of the registered range 1 to 8. Pressing them must not add a
    // forward entry to the log either.
    registrar->Press(9);
    registrar->Press(0);
    EXPECT_EQ(std::count(registrar->log.begin(), registrar->log.end(), "forward"), 0);

    form.close();
    EXPECT_TRUE(registrar->registered.empty());
}

TEST_F(Form1Test, OneHelpWindowAndAFreshOptionDialogAfterEachClose) {
    form.CreateDialogs();
    // A QPointer becomes null by itself when its window is destroyed, so it can be held across the
    // close.
    QPointer<TForm3> help = form.Dialogs().HelpWindow();
    ASSERT_TRUE(help);
    EXPECT_FALSE(help->isVisible());  // made hidden at start
    registrar->Press(2);              // the hotkey shows it
    EXPECT_TRUE(help->isVisible());
    form.Help1Click();
    EXPECT_EQ(form.Dialogs().HelpWindow(), help.data());  // one window, brought to the front
    help->close();
    // Checked without waiting: the form must let go of the window at the close itself, so that the
    // next Help makes a new one.
    EXPECT_EQ(form.Dialogs().HelpWindow(), nullptr);
    form.Help1Click();
    EXPECT_NE(form.Dialogs().HelpWindow(), nullptr);

    QPointer<TForm2> dialog = form.Dialogs().OptionDialog();
    ASSERT_TRUE(dialog);
    form.Setup1Click();
    EXPECT_TRUE(dialog->isVisible());
    // 0x4078 is 0x4000 for Ctrl plus the key code 0x78; the registrar gets the two parts
    // separately. Set must register the new hotkey while the dialog is still open.
    dialog->HotKey5->SetHotKey(0x4078);  // Ctrl+F9 for start
    dialog->ShineSpeedButton1Click();    // Set
    EXPECT_EQ(registrar->registered.at(5), (std::vector<Combination>{{MOD_CONTROL, 0x78}}));
    dialog->close();
    EXPECT_EQ(form.Dialogs().OptionDialog(), nullptr);  // gone at once for the next Option
    QTRY_VERIFY(dialog.isNull());                       // and destroyed
    form.Setup1Click();
    ASSERT_NE(form.Dialogs().OptionDialog(), nullptr);
    EXPECT_EQ(form.Dialogs().OptionDialog()->HotKey5->HotKey(), 0x4078);  // filled afresh
}

}  // namespace
}  // namespace kavro
