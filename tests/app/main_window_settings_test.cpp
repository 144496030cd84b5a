/*
 * Starts a main window on a settings file, changes the window, ends it in several ways and
 * compares the file byte for byte. Most expected texts are derived from one stored file, the one a
 * first close writes, by replacing single values in it. The file is laid out before the window is
 * made, because the window reads its settings as it is built. Fakes record messages, clipboard
 * writes and registered hotkeys, and a file watcher counts how often the file is opened and
 * replaced. Some tests make the file or its folder unwritable and check that the failure is
 * reported.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "compat/hot_key_holder.h"
#include "settings/main_window_hot_key_holders.h"
#include "settings/program_settings.h"
#include "support/file_events.h"
#include "support/main_window_test_services.h"
#include "ui/hot_key_field.h"
#include "ui/keys_dialog.h"
#include "ui/option_dialog.h"
#include "ui/strip_label.h"

namespace kavro {
namespace {

// Constants at this level are initialised in the order they stand in, so this one has to come
// before those that are built from it.
const std::string kFirstClose = readFileBytes(KAVRO_TEST_DATA "/first-close.ini");

// Replaces the first match and no other. A text that is not found fails the test instead of
// passing unchanged, so an expectation cannot quietly lose its point when the stored file changes.
// Where a line such as Checked=0 can occur in several sections, callers include the section's name
// in the text to find the right one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The file of a window moved to (30, 40): Left holds x and Top holds y.
const std::string kMoved =
    replaced(replaced(kFirstClose, "Top=250", "Top=40"), "Left=250", "Left=30");

// The window is made after the test has laid out the settings file.
class MainWindowSettingsTest : public testing::Test {
  protected:
    std::filesystem::path file() const { return system.settingsFile(); }

    // Without settings the file is left as it stands, so a test can have no file, a folder in its
    // place, or the file that an earlier window wrote. With settings the file is written before
    // the window is built, as a later write would not be read at the start. emplace() destroys a
    // window made before.
    MainWindow& makeWindow(const std::optional<std::string>& settings = std::nullopt) {
        if (settings) writeFileBytes(file(), *settings);
        mainWindow.emplace(system.services());
        return *mainWindow;
    }

    // The key of one hotkey by its number, which starts at 1. The low byte is the key and 0x4000
    // is Ctrl, so 0x404A is Ctrl+J; 0 is no key. A window must have been made.
    ShortCut holderWord(int number) const {
        return mainWindowHotKeyHolder(mainWindow->hotKeyHolders(), number).hotKey();
    }

    // Comes before the window, which is therefore destroyed first, while the services it uses
    // still exist.
    MainWindowTestServices system;
    RecordingMessageBox& messages{system.messages};
    // A reference to the pointer, not a copy of it, so the tests see the registrar it points to at
    // the time they ask, also after a second window is made.
    FakeRegistrar*& registrar{system.registrar};
    std::optional<MainWindow> mainWindow;
};

TEST_F(MainWindowSettingsTest, TheFirstCloseWritesEveryItem) {
    MainWindow& window = makeWindow();
    EXPECT_EQ(window.pos(), QPoint(250, 250));
    EXPECT_EQ(window.words().mainWord, "Kavro");
    EXPECT_EQ(window.words().subWord, "");
    window.close();
    // With no file at the start the window runs on its defaults, and the close still writes them
    // all, not just values that were changed.
    EXPECT_EQ(readFileBytes(file()), kFirstClose);
    EXPECT_TRUE(messages.shown.empty());
}

// A settings text and the state that a window started on it must show.
struct StartCase {
    const char* name;
    const char* settings;
    // Given as x, y, while the settings texts name Top first: Top=10 with Left=20 is {20, 10}.
    QPoint position;
    bool sec;
    bool clipboard;
    bool clipHint;
    const char* mainWord;
};

// The base already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second testing::Test.
class StartSettingsTest : public MainWindowSettingsTest,
                          public testing::WithParamInterface<StartCase> {};

TEST_P(StartSettingsTest, TheWindowStartsAsTheFileSays) {
    const StartCase& c = GetParam();
    MainWindow& window = makeWindow(std::string(c.settings));
    EXPECT_EQ(window.pos(), c.position);
    EXPECT_EQ(window.stripMenu().secModeEntry->isChecked(), c.sec);
    EXPECT_TRUE(window.timeDisplay().timer.isActive());
    // Without sec mode the strip shows milliseconds and is refreshed every 10 ms; with it the
    // smallest part shown is the second, and 150 ms will do.
    EXPECT_EQ(window.timeDisplay().timer.interval(), c.sec ? 150 : 10);
    EXPECT_EQ(window.stripMenu().clipboardEntry->isChecked(), c.clipboard);
    EXPECT_EQ(window.stripMenu().clipHintEntry->isChecked(), c.clipHint);
    EXPECT_EQ(window.words().mainWord, c.mainWord);
    // Holds for every case, also those that store a stream for hotkey 5: a stream that is not
    // accepted leaves the window's own key in place. For number 8 the sum is 0x4074 + 3 = 0x4077.
    for (int number = 5; number <= 8; ++number)
        EXPECT_EQ(holderWord(number), 0x4074 + number - 5);  // Ctrl+F5 to Ctrl+F8
    EXPECT_TRUE(messages.shown.empty());
}

// A missing key keeps its default, while an empty or unreadable position counts as 0, and an empty
// word is taken as empty. Any nonzero integer used here, 1 or -1, switches a mode on, but the text
// True does not. The window off every screen ends at x = 800 - 282 = 518 and y = 0, the nearest
// place where it fits whole. The partly shown one keeps its place, although just 282 - 270 = 12 by
// 600 - 590 = 10 pixels of it are on the screen.
INSTANTIATE_TEST_SUITE_P(
    Table, StartSettingsTest,
    testing::Values(
        StartCase{"PositionOnly",
                  "[Form\\Form1]\r\nTop=10\r\nLeft=20\r\n",
                  {20, 10},
                  false,
                  false,
                  false,
                  "Kavro"},
        StartCase{
            "NamesIgnoreCase", "[FORM\\FORM1]\nTOP=10\n", {250, 10}, false, false, false, "Kavro"},
        // The offscreen platform's one screen is 800 x 600; the strip 282 x 26.
        StartCase{"OffEveryScreenGoesIntoTheNearest",
                  "[Form\\Form1]\r\nTop=-4000\r\nLeft=5000\r\n",
                  {518, 0},
                  false,
                  false,
                  false,
                  "Kavro"},
        StartCase{"PartlyShownIsUsedAsStored",
                  "[Form\\Form1]\r\nTop=590\r\nLeft=-270\r\n",
                  {-270, 590},
                  false,
                  false,
                  false,
                  "Kavro"},
        StartCase{
            "SecModeOn", "[Form\\sec1]\r\nChecked=1\r\n", {250, 250}, true, false, false, "Kavro"},
        StartCase{"TrueIsNoInteger",
                  "[Form\\sec1]\r\nChecked=True\r\n",
                  {250, 250},
                  false,
                  false,
                  false,
                  "Kavro"},
        StartCase{"WordModes",
                  "[Form\\Clipboad1]\r\nChecked=1\r\n[Form\\ClipHint1]\r\nChecked=-1\r\n",
                  {250, 250},
                  false,
                  true,
                  true,
                  "Kavro"},
        StartCase{
            "MissingWordKeepsTheDefault", "[pword]\r\n", {250, 250}, false, false, false, "Kavro"},
        StartCase{
            "EmptyWordIsEmpty", "[pword]\r\nAsString=\r\n", {250, 250}, false, false, false, ""},
        StartCase{"EmptyPositionIsZero",
                  "[Form\\Form1]\r\nTop=\r\nLeft=x\r\n",
                  {0, 0},
                  false,
                  false,
                  false,
                  "Kavro"},
        StartCase{"CutHolderStreamIsIgnored",
                  "[Form\\HotKey5]\r\nprop_c=3\r\n"
                  "prop_d0=545046300754486F744B657907486F744B657935044C656674022803546F7002\r\n"
                  "prop_d1=00055769647468027906486569676874021506486F744B65790378400B496E76\r\n"
                  "prop_d2=616C69644B6579730B0668634E6F6E6507686353686966740668634374726C05\r\n"
                  "prop_d3=6863416C740B686353686966744374726C0A68635368696674416C7409686343\r\n",
                  {250, 250},
                  false,
                  false,
                  false,
                  "Kavro"},
        StartCase{"HolderOfAnotherName",
                  "[Form\\HotKey5]\r\nprop_c=6\r\n"
                  "prop_d0=545046300754486F744B657907486F744B657936044C656674023003546F7002\r\n"
                  "prop_d1=05055769647468027906486569676874021506486F744B65790378400B496E76\r\n"
                  "prop_d2=616C69644B6579730B0668634E6F6E6507686353686966740668634374726C05\r\n"
                  "prop_d3=6863416C740B686353686966744374726C0A68635368696674416C7409686343\r\n"
                  "prop_d4=74726C416C740E686353686966744374726C416C7400094D6F64696669657273\r\n"
                  "prop_d5=0B06686B4374726C00085461624F7264657202090756697369626C6508000000\r\n",
                  {250, 250},
                  false,
                  false,
                  false,
                  "Kavro"}),
    [](const testing::TestParamInfo<StartCase>& param) { return param.param.name; });

TEST_F(MainWindowSettingsTest, AStoredHotKeyIsRestoredAndWrittenBackInPlace) {
    // Ctrl+F9 in place of Ctrl+F5: 03 78 40 instead of 03 74 40.
    const std::string stored = replaced(kFirstClose, "65790374400B", "65790378400B");
    // Hotkey 6 is checked as well, to show that restoring one holder leaves its neighbour at its
    // own key.
    makeWindow(stored);
    EXPECT_EQ(holderWord(5), 0x4078);
    EXPECT_EQ(holderWord(6), 0x4075);
    // The restored holder's hotkey is the one registered.
    EXPECT_EQ(registrar->registered.at(5), (std::vector<Combination>{{HotKeyControl, 0x78}}));
    // Nothing was changed, so the restored holder must be written as the very bytes it was read
    // from; the default key must not come back in its place.
    mainWindow->close();
    EXPECT_EQ(readFileBytes(file()), stored);
}

// Hotkeys 1 to 4 and 9 (lap) are stored only while they differ from the
// window's own, after every other setting: Ctrl+J for Key mode, sec mode
// switched off (HotKey 02 00, no modifiers) and Ctrl+L for lap.
const std::string kChangedHotKeys =
    "[Form\\HotKey1]\r\nprop_c=6\r\n"
    "prop_d0=545046300754486F744B657907486F744B657931044C656674020003546F7002\r\n"
    "prop_d1=00055769647468027906486569676874021506486F744B6579034A400B496E76\r\n"
    "prop_d2=616C69644B6579730B0668634E6F6E6507686353686966740668634374726C05\r\n"
    "prop_d3=6863416C740B686353686966744374726C0A68635368696674416C7409686343\r\n"
    "prop_d4=74726C416C740E686353686966744374726C416C7400094D6F64696669657273\r\n"
    "prop_d5=0B06686B4374726C00085461624F7264657202040756697369626C6508000000\r\n"
    "[Form\\HotKey4]\r\nprop_c=6\r\n"
    "prop_d0=545046300754486F744B657907486F744B657934044C656674020003546F7002\r\n"
    "prop_d1=00055769647468027906486569676874021506486F744B657902000B496E7661\r\n"
    "prop_d2=6C69644B6579730B0668634E6F6E6507686353686966740668634374726C0568\r\n"
    "prop_d3=63416C740B686353686966744374726C0A68635368696674416C740968634374\r\n"
    "prop_d4=726C416C740E686353686966744374726C416C7400094D6F646966696572730B\r\n"
    "prop_d5=00085461624F7264657202070756697369626C6508000000\r\n"
    "[Form\\HotKey9]\r\nprop_c=6\r\n"
    "prop_d0=545046300754486F744B657907486F744B657939044C656674020003546F7002\r\n"
    "prop_d1=00055769647468027906486569676874021506486F744B6579034C400B496E76\r\n"
    "prop_d2=616C69644B6579730B0668634E6F6E6507686353686966740668634374726C05\r\n"
    "prop_d3=6863416C740B686353686966744374726C0A68635368696674416C7409686343\r\n"
    "prop_d4=74726C416C740E686353686966744374726C416C7400094D6F64696669657273\r\n"
    "prop_d5=0B06686B4374726C00085461624F72646572020C0756697369626C6508000000\r\n";

// Follows three hotkeys through a change, a restart and the way back. The window's own keys are
// 0x404B (Ctrl+K) for 1, 0x4041 (Ctrl+A) for 4 and none for 9, so the last call of the helper
// returns to the defaults and the records have to go.
TEST_F(MainWindowSettingsTest, HotKeysOfTheKeysDialogAreStoredOnlyWhileChanged) {
    // Takes the user's way, from the options to the keys dialog, and applies the three fields
    // together. It looks up mainWindow at each call, so it also works on the window made after the
    // restart.
    const auto setInKeysDialog = [this](ShortCut keyMode, ShortCut secMode, ShortCut lap) {
        mainWindow->showOptions();
        mainWindow->dialogs().optionDialog()->onKeysClicked();
        KeysDialog& keys = *mainWindow->dialogs().keysDialog();
        keys.hotKeyField(1).setHotKey(keyMode);
        keys.hotKeyField(4).setHotKey(secMode);
        keys.hotKeyField(9).setHotKey(lap);
        keys.onApplyClicked();
    };
    makeWindow();
    EXPECT_FALSE(registrar->registered.contains(9));  // lap has no key at first
    setInKeysDialog(0x404A, 0, 0x404C);
    // At once, and a hotkey switched off is not registered at all.
    EXPECT_EQ(registrar->registered.at(1), (std::vector<Combination>{{HotKeyControl, 'J'}}));
    // Hotkey 4 was set to 0, and a key of 0 must leave no entry behind, not one with an empty
    // combination.
    EXPECT_FALSE(registrar->registered.contains(4));
    EXPECT_EQ(registrar->registered.at(9), (std::vector<Combination>{{HotKeyControl, 'L'}}));
    mainWindow->close();
    // The changed holders come after everything else, so the whole file is the first close's text
    // with their records appended.
    EXPECT_EQ(readFileBytes(file()), kFirstClose + kChangedHotKeys);

    // The first window has to be gone, so that the second has nothing but the file to take the
    // keys from.
    mainWindow.reset();
    makeWindow();
    EXPECT_EQ(holderWord(1), 0x404A);
    // A hotkey switched off is stored as such. Without its record the second window would start
    // with its own Ctrl+A again.
    EXPECT_EQ(holderWord(4), 0);
    EXPECT_EQ(holderWord(9), 0x404C);
    EXPECT_EQ(registrar->registered.at(9), (std::vector<Combination>{{HotKeyControl, 'L'}}));
    EXPECT_FALSE(registrar->registered.contains(4));
    // Back at the window's own, their records go; as with every key the
    // settings remove, the section's name stays.
    setInKeysDialog(0x404B, 0x4041, 0);
    mainWindow->close();
    EXPECT_EQ(readFileBytes(file()),
              kFirstClose + "[Form\\HotKey1]\r\n[Form\\HotKey4]\r\n[Form\\HotKey9]\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

// The command line reads the keys without a window, for the desktop's own
// shortcut settings; they must be the ones a window would register.
TEST_F(MainWindowSettingsTest, HotKeysReadWithoutAWindowAreTheOnesTheWindowHolds) {
    const std::string stored = replaced(kFirstClose, "65790374400B", "65790378400B");
    // One pass with hotkey 5 changed in the file, one with no file at all, where both ways of
    // reading must arrive at the same defaults.
    for (const std::optional<std::string>& settings :
         {std::optional<std::string>(stored), std::optional<std::string>()}) {
        // The second pass must not find the file of the first. When there is no file, remove()
        // just returns false.
        std::filesystem::remove(file());
        if (settings) writeFileBytes(file(), *settings);
        // Read before this pass's window is made, so the result comes from the file alone.
        const std::array<ShortCut, kMainWindowHotKeyCount> read =
            readMainWindowHotKeys(file(), messages);
        mainWindow.reset();
        makeWindow();
        for (int number = 1; number <= kMainWindowHotKeyCount; ++number)
            EXPECT_EQ(read.at(number - 1), holderWord(number)) << number;
        // Index 4 is hotkey 5. A fixed value is checked too, as the loop above would also pass if
        // both sides were wrong in the same way.
        EXPECT_EQ(read.at(4), settings ? 0x4078 : 0x4074);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowSettingsTest, AMoveRewritesOnlyThePosition) {
    // A comment, an empty line and a section the program does not know: all must come through the
    // close untouched and in place.
    const std::string handEdited = "; my strip\r\n\r\n" + kFirstClose + "[Mine]\r\nkeep=1\r\n";
    MainWindow& window = makeWindow(handEdited);
    window.move(-5, 400);
    window.close();
    EXPECT_EQ(readFileBytes(file()),
              replaced(replaced(handEdited, "Top=250", "Top=400"), "Left=250", "Left=-5"));
}

TEST_F(MainWindowSettingsTest, AnUnwritableFileIsReportedAndTheCloseGoesOn) {
    std::filesystem::create_directory(file());  // a folder where the file should be
    MainWindow& window = makeWindow();
    window.show();
    // close() returns true when the window accepted it; a failed save must not hold the window
    // open.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(file().string()), std::string::npos)
        << messages.shown[0].text;
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
}

// A save request of the session may be followed by more use of the strip
// (a checkpoint, a logout called off), and by the close itself.
TEST_F(MainWindowSettingsTest, ASaveRequestWritesTheSettingsAndTheCloseStepsRunOnceAtTheEnd) {
    // Clipboard mode is on from the start, so the closing step that blanks the clipboard shows up
    // as a second write.
    const std::string clipboardOn =
        replaced(kFirstClose, "[Form\\Clipboad1]\r\nChecked=0", "[Form\\Clipboad1]\r\nChecked=1");
    MainWindow& window = makeWindow(clipboardOn);
    std::vector<std::string>& writes = system.clipboard.writes;
    ASSERT_EQ(writes, std::vector<std::string>{"Kavro"});

    window.move(10, 20);
    window.saveSettingsUnattended();
    EXPECT_EQ(readFileBytes(file()),
              replaced(replaced(clipboardOn, "Top=250", "Top=20"), "Left=250", "Left=10"));
    // Hotkeys 1 to 8; the ninth, for lap, has no key by default. All are still registered, as the
    // save request saves and ends nothing.
    EXPECT_EQ(registrar->registered.size(), 8u);
    EXPECT_EQ(writes, std::vector<std::string>{"Kavro"});

    window.move(30, 40);  // after the save, before the end
    window.close();
    EXPECT_EQ(readFileBytes(file()),
              replaced(replaced(clipboardOn, "Top=250", "Top=40"), "Left=250", "Left=30"));
    // The close itself gives the hotkeys back and writes a single blank over the word, once,
    // although the settings were saved before.
    EXPECT_TRUE(registrar->registered.empty());
    EXPECT_EQ(writes, (std::vector<std::string>{"Kavro", " "}));

    // The end of the session or a signal after the close box changes nothing more.
    window.move(50, 60);
    window.closeUnattended();
    window.prepareToClose();
    EXPECT_EQ(writes, (std::vector<std::string>{"Kavro", " "}));
    // The position is still the one of the close: the move to (50, 60) after it must not reach the
    // file.
    EXPECT_NE(readFileBytes(file()).find("Top=40"), std::string::npos);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowSettingsTest, ASaveRequestReportsAnUnwritableFileOnStandardErrorOnly) {
    std::filesystem::create_directory(file());
    MainWindow& window = makeWindow();
    // Capturing begins after the start, so what is caught comes from the save request and not from
    // reading the settings.
    testing::internal::CaptureStderr();
    window.saveSettingsUnattended();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(file().string()), std::string::npos) << errors;
    EXPECT_TRUE(messages.shown.empty());
    // A failed save request leaves the strip working, with all eight hotkeys registered.
    EXPECT_EQ(registrar->registered.size(), 8u);
    // The user's own close afterwards is attended again.
    window.close();
    EXPECT_EQ(messages.shown.size(), 1u);
}

// The toolkit ends the process from inside its event handling when the X
// server goes away; the exit step then writes what the window holds, taking
// the place from what the window was last told, since X can be asked nothing.
TEST_F(MainWindowSettingsTest, AnExitWithoutCloseWritesTheSettingsOnceFromMemory) {
    MainWindow& window = makeWindow(kFirstClose);
    window.show();
    window.move(30, 40);
    window.stripMenu().secModeEntry->trigger();
    // Watching starts after the window has read its file, so the counts below belong to the exit
    // step and what follows it.
    FileEvents events(file());
    ASSERT_TRUE(events.isWatching());
    window.prepareToExitWithoutClose();
    EXPECT_EQ(readFileBytes(file()),
              replaced(kMoved, "[Form\\sec1]\r\nChecked=0", "[Form\\sec1]\r\nChecked=1"));
    // The position and sec mode both changed, yet the file is replaced a single time.
    EXPECT_EQ(events.replacements(), 1u);
    // Neither a second exit step nor a close that somehow follows writes again.
    window.move(50, 60);
    window.prepareToExitWithoutClose();
    window.close();
    // The count runs on from before, so 1 means that neither call added a replacement, even though
    // the position had changed again.
    EXPECT_EQ(events.replacements(), 1u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowSettingsTest, AnExitAfterTheCloseWritesNothing) {
    MainWindow& window = makeWindow(kFirstClose);
    window.show();
    window.move(30, 40);
    window.close();
    EXPECT_EQ(readFileBytes(file()), kMoved);
    // Made after the close and after the read above, since both open the file and would be
    // counted.
    FileEvents events(file());
    ASSERT_TRUE(events.isWatching());
    window.prepareToExitWithoutClose();
    EXPECT_EQ(events.replacements(), 0u);
    // Stricter than no replacement: once the close is done, the exit step does not even read the
    // file.
    EXPECT_EQ(events.opens(), 0u);
}

TEST_F(MainWindowSettingsTest, AnExitWithoutCloseReportsAnUnwritableFileOnStandardErrorOnly) {
    std::filesystem::create_directory(file());
    MainWindow& window = makeWindow();
    testing::internal::CaptureStderr();
    // The same folder in the file's place as for the save request, but through the exit step,
    // which must not open a message box while the process is ending.
    window.prepareToExitWithoutClose();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(file().string()), std::string::npos) << errors;
    EXPECT_TRUE(messages.shown.empty());
}

// --- How often the file is read and replaced ---------------------------------

TEST_F(MainWindowSettingsTest, TheStartReadsTheFileOnceAndWritesNothing) {
    const std::string handEdited = "; my strip\r\n" + kFirstClose;
    // Written here and not through makeWindow(), which would write it after the watching began and
    // so add to the counts.
    writeFileBytes(file(), handEdited);
    FileEvents events(file());
    ASSERT_TRUE(events.isWatching());
    makeWindow();
    EXPECT_EQ(events.opens(), 1u);
    EXPECT_EQ(events.creations(), 0u);
    EXPECT_EQ(events.replacements(), 0u);
    // Comes after the counts, because reading the file here opens it once more.
    EXPECT_EQ(readFileBytes(file()), handEdited);
}

// One close: the file before the start, what happens to the window, and the file and number of
// replacements that must result.
struct CloseCase {
    const char* name;
    std::optional<std::string> before;  // nothing: no file at the start
    // Runs between the start and the close; it does nothing in the cases that change nothing.
    std::function<void(MainWindow&)> change;
    std::string after;
    std::size_t replacements;
};

class CloseReplacementTest : public MainWindowSettingsTest,
                             public testing::WithParamInterface<CloseCase> {};

// However many values change, the close reads the file once and replaces it
// once, with the bytes that one write after the other gives; when nothing
// changes, it replaces nothing.
TEST_P(CloseReplacementTest, TheCloseReplacesTheFileOnceOrNotAtAll) {
    const CloseCase& c = GetParam();
    MainWindow& window = makeWindow(c.before);
    c.change(window);
    // Begins after the start and the change, so the one read counted below is the close's own and
    // not the start's.
    FileEvents events(file());
    ASSERT_TRUE(events.isWatching());
    window.close();
    // Without a file there is nothing to open, so the first close counts none.
    EXPECT_EQ(events.opens(), c.before ? 1u : 0u);
    EXPECT_EQ(events.replacements(), c.replacements);
    EXPECT_EQ(events.creations(), c.replacements);  // one temporary file per replacement
    EXPECT_EQ(readFileBytes(file()), c.after);
    EXPECT_TRUE(messages.shown.empty());
}

// A first close has to create the file and so counts as one replacement. In the old layout
// prop_c=7 and the extra prop_d6 line must give way to the present form, since the expected text
// is built from kMoved, which has neither. The section [Mine] keeps its LF line ends, so the close
// does not bring the whole file to one style.
INSTANTIATE_TEST_SUITE_P(
    Table, CloseReplacementTest,
    testing::Values(
        CloseCase{"FirstClose", std::nullopt, [](MainWindow&) {}, kFirstClose, 1},
        CloseCase{"NothingChanged", kFirstClose, [](MainWindow&) {}, kFirstClose, 0},
        CloseCase{"Moved", kFirstClose, [](MainWindow& w) { w.move(30, 40); }, kMoved, 1},
        CloseCase{
            "MovedWithModesAndAnOldLayout",
            // Lines of an older write: a stream one line longer, LF line
            // ends in one section. The close deletes, rewrites and keeps.
            replaced(replaced(kFirstClose, "prop_c=6\r\n", "prop_c=7\r\n"), "[Form\\HotKey6]",
                     "prop_d6=00\r\n[Form\\HotKey6]") +
                "[Mine]\nkeep=1\n",
            [](MainWindow& w) {
                // One move and two mode switches, on top of the old lines to clear away, still
                // make a single replacement.
                w.move(30, 40);
                w.stripMenu().secModeEntry->trigger();
                w.stripMenu().clipHintEntry->trigger();
            },
            replaced(replaced(kMoved, "[Form\\sec1]\r\nChecked=0", "[Form\\sec1]\r\nChecked=1"),
                     "[Form\\ClipHint1]\r\nChecked=0", "[Form\\ClipHint1]\r\nChecked=1") +
                "[Mine]\nkeep=1\n",
            1}),
    [](const testing::TestParamInfo<CloseCase>& param) { return param.param.name; });

TEST_F(MainWindowSettingsTest, TheCloseReadsTheFileAfresh) {
    MainWindow& window = makeWindow(kFirstClose);
    // Another copy or an editor changes the file while this copy runs: what
    // the close writes wins, everything else stays as they left it.
    const std::string theirs =
        "; theirs\r\n" +
        replaced(replaced(kFirstClose, "Top=250", "Top=7"), "AsString=Kavro", "AsString=Theirs") +
        "[Theirs]\r\nkey=1\r\n";
    // The window started on the old bytes and is not told of the new ones. Writing back the text
    // read at the start would lose the [Theirs] section and the comment.
    writeFileBytes(file(), theirs);
    window.close();
    // The window never changed its position or word, yet both are written: the close compares its
    // values with the file as it is now, not with what it read at the start.
    EXPECT_EQ(readFileBytes(file()),
              replaced(replaced(theirs, "Top=7", "Top=250"), "AsString=Theirs", "AsString=Kavro"));
}

// The modes that the file and its folder have during the close, and the end of the message that
// must follow.
struct ReadOnlyCase {
    const char* name;
    // Doubles as the sign for a case without a file, so a file of mode 0 cannot be tested with
    // this table.
    mode_t fileMode;  // 0: no file
    mode_t folderMode;
    const char* reason;
};

class ReadOnlyCloseTest : public MainWindowSettingsTest,
                          public testing::WithParamInterface<ReadOnlyCase> {};

// Also as root, which the kernel would let replace anything: the file keeps
// its bytes and mode, the error is shown once and the window still closes.
TEST_P(ReadOnlyCloseTest, TheFileIsKeptAndTheCloseGoesOn) {
    const ReadOnlyCase& c = GetParam();
    const std::filesystem::path folder = file().parent_path();
    // Differs from what the close would write, so a replacement that went through would show in
    // the bytes.
    const std::string before = replaced(kFirstClose, "Top=250", "Top=10");
    MainWindow& window = makeWindow(c.fileMode != 0 ? std::optional(before) : std::nullopt);
    window.show();
    window.move(30, 40);  // something to write
    // The modes are set after the start, so the window begins normally and the close is the first
    // to meet them.
    if (c.fileMode != 0) ::chmod(file().c_str(), c.fileMode);
    ::chmod(folder.c_str(), c.folderMode);
    // The result is kept and the folder made writable again before anything is checked. An ASSERT
    // that failed earlier would leave the folder read-only, and its entries could then not be
    // removed by an ordinary user.
    const bool closed = window.close();
    ::chmod(folder.c_str(), 0700);

    EXPECT_TRUE(closed);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Unable to write to " + file().string() + ": " + c.reason);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    std::size_t entries = 0;
    // A replacement goes through a temporary file in the same folder, so a failed one must leave
    // no more than the settings file, or nothing where there was none.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, c.fileMode != 0 ? 1u : 0u) << "a temporary file was left";
    if (c.fileMode == 0) return;
    EXPECT_EQ(readFileBytes(file()), before);
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    // st_mode also carries the file type; the mask 07777 leaves the permission bits, such as 0444,
    // to compare.
    EXPECT_EQ(info.st_mode & 07777, c.fileMode);
}

// In the first case the folder is writable, and a rename over a file of mode 0444 would succeed
// there, so the refusal has to come from looking at the file's own mode. In the other two no
// temporary file may be made in the folder, whether or not the settings file exists.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadOnlyCloseTest,
    testing::Values(ReadOnlyCase{"ReadOnlyFile", 0444, 0700, "the file is read-only"},
                    ReadOnlyCase{"ReadOnlyFolder", 0644, 0500, "its folder is read-only"},
                    ReadOnlyCase{"ReadOnlyFolderWithoutFile", 0, 0500, "its folder is read-only"}),
    [](const testing::TestParamInfo<ReadOnlyCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kavro
