/*
 * Drives a main window through its lap commands and checks the lap list, the laps window that
 * shows it, the clipboard and the saved CSV file. Time moves on as a test advances the fake tick,
 * so totals come out exact to the millisecond. A test starts the watch, advances the tick and
 * takes laps, then compares the totals or the table's rows. Copied texts and error messages are
 * recorded by the fake services the window is built on.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "support/main_window_test_services.h"
#include "ui/flat_button.h"
#include "ui/laps_window.h"

namespace kavro {
namespace {

using Totals = std::vector<std::uint32_t>;

class LapsTest : public testing::Test {
  protected:
    // A failed ASSERT here ends the test before its body, so no test goes on with a window that
    // never became active.
    void SetUp() override {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Laps at 1.5 s, 2.75 s and 1:02:03.456 of a watch started once.
    void takeThreeLaps() {
        window.start();
        tick.advance(1500);
        window.lap();
        tick.advance(1250);
        window.lap();
        // advance() takes a step, not a point in time, so the 2750 ms already gone are taken off;
        // the total lands on 3723456 ms, which is 3600000 + 120000 + 3000 + 456.
        tick.advance(3723456 - 2750);
        window.lap();
    }

    LapsWindow& openLaps() {
        window.showLaps();
        LapsWindow* laps = window.dialogs().lapsWindow();
        EXPECT_TRUE(laps != nullptr && QTest::qWaitForWindowExposed(laps));
        return *laps;
    }

    // Joins each row's cells with a bar so that a whole table compares as one list of strings.
    // Every cell must hold an item, since item() gives null for a cell that was never filled.
    static QStringList rowsOf(LapsWindow& laps) {
        QTableWidget& table = *laps.controls().table;
        QStringList rows;
        for (int row = 0; row < table.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table.columnCount(); ++column)
                cells << table.item(row, column)->text();
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Declared ahead of the window and of the references into it: members are built in this order
    // and destroyed in reverse, so the services outlive the window that uses them.
    MainWindowTestServices system;
    FakeTick& tick{system.tick};
    FakeClipboard& clipboard{system.clipboard};
    MainWindow window{system.services()};
};

TEST_F(LapsTest, TheCommandsKeepAndEmptyTheLapList) {
    enum class Step { Start, Lap, Stop, Restart, Clear, Wait };
    struct Case {
        const char* what;
        std::vector<Step> steps;  // every Wait is 1000 ms
        Totals totals;
    };
    using enum Step;
    // Totals count running time in milliseconds: in the restart case 1000 ms run, 1000 ms pass
    // while stopped and 1000 ms run again, so the second lap is at 2000, not 3000.
    const Case cases[] = {
        {"a lap while the watch runs", {Start, Wait, Lap, Wait, Lap}, {1000, 2000}},
        {"no lap of a stopped watch", {Start, Wait, Lap, Stop, Wait, Lap}, {1000}},
        {"no lap of a watch that never ran", {Lap, Wait, Lap}, {}},
        {"a restart keeps the laps and runs on",
         {Start, Wait, Lap, Stop, Wait, Restart, Wait, Lap},
         {1000, 2000}},
        {"a start from zero empties them", {Start, Wait, Lap, Start, Wait, Wait, Lap}, {2000}},
        {"a clear empties them", {Start, Wait, Lap, Clear}, {}},
        {"after a clear a restart runs from zero",
         {Start, Wait, Lap, Clear, Restart, Wait, Lap},
         {1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one window, and a case may end with the watch running or with laps in
        // the list.
        window.clear();
        for (const Step step : c.steps) {
            switch (step) {
                case Start:
                    window.start();
                    break;
                case Lap:
                    window.lap();
                    break;
                case Stop:
                    window.stop();
                    break;
                case Restart:
                    window.restart();
                    break;
                case Clear:
                    window.clear();
                    break;
                case Wait:
                    tick.advance(1000);
                    break;
            }
        }
        EXPECT_EQ(window.laps().totals(), c.totals);
    }
}

TEST_F(LapsTest, TheMenuEntryAndTheLetterLInKeyModeTakeALap) {
    window.start();
    tick.advance(400);
    window.stripMenu().lapEntry->trigger();
    window.toggleKeyMode();
    tick.advance(100);
    QTest::keyClick(&window, Qt::Key_L);
    QTest::keyClick(&window, Qt::Key_L, Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);  // not a letter of Key mode
    // 400 from the menu entry, then 400 + 100 = 500 from L, Shift+L and Alt+L; the tick stands
    // still between them, and laps with equal totals are all kept.
    EXPECT_EQ(window.laps().totals(), (Totals{400, 500, 500, 500}));
    EXPECT_TRUE(window.isRunning()) << "the letter works no button";

    window.toggleKeyMode();  // off: the letter does nothing
    QTest::keyClick(&window, Qt::Key_L);
    EXPECT_EQ(window.laps().size(), 4u);
}

TEST_F(LapsTest, CopyTimePutsTheTimeOnTheClipboardAsTheStripShowsIt) {
    window.start();
    tick.advance(61234);
    window.stripMenu().copyTimeEntry->trigger();
    window.toggleSecMode();
    // No tick passes between the two copies, so both are of 61234 ms, or 1 min 1 s 234 ms; sec
    // mode drops the last part.
    window.stripMenu().copyTimeEntry->trigger();
    EXPECT_EQ(clipboard.writes, (std::vector<std::string>{"00:01:01:234", "00:01:01"}));
}

TEST_F(LapsTest, TheWindowShowsTheLapsAndCopiesThemAsTabSeparatedRows) {
    takeThreeLaps();
    LapsWindow& laps = openLaps();
    EXPECT_EQ(laps.windowTitle(), "Laps");
    // The middle column is the step from the lap before: 2750 - 1500 = 1250 ms, and 3723456 - 2750
    // = 3720706 ms, which reads 01:02:00:706. The first lap's step is its total.
    EXPECT_EQ(rowsOf(laps),
              (QStringList{"1|00:00:01:500|00:00:01:500", "2|00:00:01:250|00:00:02:750",
                           "3|01:02:00:706|01:02:03:456"}));
    // No heading row, unlike the CSV file, and a line end after the last row too.
    const std::string copied =
        "1\t00:00:01:500\t00:00:01:500\n"
        "2\t00:00:01:250\t00:00:02:750\n"
        "3\t01:02:00:706\t01:02:03:456\n";
    QTest::mouseClick(laps.controls().copyButton, Qt::LeftButton);
    QTest::keyClick(&laps, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.writes, (std::vector<std::string>{copied, copied}));
}

// The window opens with the focus on itself, so that no button shows its
// focus frame; Tab reaches the buttons, and Ctrl+C copies from them too.
TEST_F(LapsTest, TheWindowKeepsTheFocusUntilTabAndCopiesFromAButton) {
    takeThreeLaps();
    LapsWindow& laps = openLaps();
    // QApplication::focusWidget() answers for the active window, so the laps window has to be
    // active before its focus is checked.
    QApplication::setActiveWindow(&laps);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&laps));
    EXPECT_EQ(QApplication::focusWidget(), &laps);
    QTest::keyClick(&laps, Qt::Key_Tab);
    ASSERT_TRUE(laps.controls().copyButton->hasFocus());
    QTest::keyClick(laps.controls().copyButton, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.writes.size(), 1u);
}

TEST_F(LapsTest, TheWindowFollowsTheListWhileItIsOpen) {
    LapsWindow& laps = openLaps();
    EXPECT_EQ(laps.controls().table->rowCount(), 0);
    QTest::keyClick(&laps, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboard.writes.empty()) << "no laps, nothing copied";

    takeThreeLaps();
    EXPECT_EQ(laps.controls().table->rowCount(), 3);
    // 44 ms after 3723456 ms the total is 3723500 ms, shown as 01:02:03:500.
    tick.advance(44);
    window.lap();
    EXPECT_EQ(rowsOf(laps).last(), "4|00:00:00:044|01:02:03:500");  // newest at the bottom
    window.clear();
    EXPECT_EQ(laps.controls().table->rowCount(), 0);
}

TEST_F(LapsTest, SaveWritesTheLapsAsCsvToTheFileChosen) {
    takeThreeLaps();
    LapsWindow& laps = openLaps();
    const std::filesystem::path file = system.folder / "laps.csv";
    int asked = 0;
    // Takes the place of the question to the user; an empty name means that it was cancelled.
    laps.askForSaveFile = [&](QWidget&) {
        ++asked;
        return asked == 1 ? QString() : QString::fromStdString(file.string());  // cancel, then save
    };
    QTest::mouseClick(laps.controls().saveButton, Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(file));
    QTest::mouseClick(laps.controls().saveButton, Qt::LeftButton);
    EXPECT_EQ(readFileBytes(file),
              "Lap,Lap time,Total time\r\n"
              "1,00:00:01:500,00:00:01:500\r\n"
              "2,00:00:01:250,00:00:02:750\r\n"
              "3,01:02:00:706,01:02:03:456\r\n");
    EXPECT_TRUE(system.messages.shown.empty());
}

TEST_F(LapsTest, ASaveThatFailsSaysWhyAndLosesNothing) {
    takeThreeLaps();
    LapsWindow& laps = openLaps();
    const std::filesystem::path folder = system.folder / "read-only";
    std::filesystem::create_directory(folder);
    const std::filesystem::path file = folder / "laps.csv";
    writeFileBytes(file, "older laps\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);

    laps.saveTo(QString::fromStdString(file.string()));
    ASSERT_EQ(system.messages.shown.size(), 1u);
    EXPECT_EQ(system.messages.shown[0].text,
              "The laps could not be saved to \"" + file.string() + "\": the file is read-only");
    EXPECT_EQ(readFileBytes(file), "older laps\n");
    // The laps stay in the list and in the open window, so they can still be saved elsewhere.
    EXPECT_EQ(window.laps().size(), 3u);
    EXPECT_TRUE(laps.isVisible());
    EXPECT_EQ(laps.controls().table->rowCount(), 3);
}

}  // namespace
}  // namespace kavro
