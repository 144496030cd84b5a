#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "settings/hot_key_holder.h"
#include "settings/main_window_hot_key_holders.h"
#include "support/main_window_test_services.h"
#include "ui/strip_label.h"

namespace kavro {
namespace {

const std::string kFirstClose = readFileBytes(KAVRO_TEST_DATA "/first-close.ini");

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The window is made after the test has laid out the settings file.
class MainWindowSettingsTest : public testing::Test {
  protected:
    std::filesystem::path file() const { return system.settingsFile(); }

    MainWindow& makeWindow(const std::optional<std::string>& settings = std::nullopt) {
        if (settings) writeFileBytes(file(), *settings);
        mainWindow.emplace(system.services());
        return *mainWindow;
    }

    ShortCut holderWord(int number) const {
        return mainWindowHotKeyHolder(mainWindow->hotKeyHolders(), number).hotKey();
    }

    MainWindowTestServices system;
    RecordingMessageBox& messages{system.messages};
    FakeRegistrar*& registrar{system.registrar};
    std::optional<MainWindow> mainWindow;
};

TEST_F(MainWindowSettingsTest, TheFirstCloseWritesEveryItem) {
    MainWindow& window = makeWindow();
    EXPECT_EQ(window.pos(), QPoint(250, 250));
    EXPECT_EQ(window.words().mainWord, "Kavro");
    EXPECT_EQ(window.words().subWord, "");
    window.close();
    EXPECT_EQ(readFileBytes(file()), kFirstClose);
    EXPECT_TRUE(messages.shown.empty());
}

struct StartCase {
    const char* name;
    const char* settings;
    QPoint position;
    bool sec;
    bool clipboard;
    bool clipHint;
    const char* mainWord;
};

class StartSettingsTest : public MainWindowSettingsTest,
                          public testing::WithParamInterface<StartCase> {};

TEST_P(StartSettingsTest, TheWindowStartsAsTheFileSays) {
    const StartCase& c = GetParam();
    MainWindow& window = makeWindow(std::string(c.settings));
    EXPECT_EQ(window.pos(), c.position);
    EXPECT_EQ(window.stripMenu().secModeEntry->isChecked(), c.sec);
    EXPECT_EQ(window.timeDisplay().secondTimer.isActive(), c.sec);
    EXPECT_EQ(window.timeDisplay().millisecondTimer.isActive(), !c.sec);
    EXPECT_EQ(window.stripMenu().clipboardEntry->isChecked(), c.clipboard);
    EXPECT_EQ(window.stripMenu().clipHintEntry->isChecked(), c.clipHint);
    EXPECT_EQ(window.words().mainWord, c.mainWord);
    for (int number = 5; number <= 8; ++number)
        EXPECT_EQ(holderWord(number), 0x4074 + number - 5);  // Ctrl+F5 to Ctrl+F8
    EXPECT_TRUE(messages.shown.empty());
}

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
    makeWindow(stored);
    EXPECT_EQ(holderWord(5), 0x4078);
    EXPECT_EQ(holderWord(6), 0x4075);
    // The restored holder's hotkey is the one registered.
    EXPECT_EQ(registrar->registered.at(5), (std::vector<Combination>{{HotKeyControl, 0x78}}));
    mainWindow->close();
    EXPECT_EQ(readFileBytes(file()), stored);
}

TEST_F(MainWindowSettingsTest, AMoveRewritesOnlyThePosition) {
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
    const std::string clipboardOn =
        replaced(kFirstClose, "[Form\\Clipboad1]\r\nChecked=0", "[Form\\Clipboad1]\r\nChecked=1");
    MainWindow& window = makeWindow(clipboardOn);
    std::vector<std::string>& writes = system.clipboard.writes;
    ASSERT_EQ(writes, std::vector<std::string>{"Kavro"});

    window.move(10, 20);
    window.saveSettingsUnattended();
    EXPECT_EQ(readFileBytes(file()),
              replaced(replaced(clipboardOn, "Top=250", "Top=20"), "Left=250", "Left=10"));
    EXPECT_EQ(registrar->registered.size(), 8u);
    EXPECT_EQ(writes, std::vector<std::string>{"Kavro"});

    window.move(30, 40);  // after the save, before the end
    window.close();
    EXPECT_EQ(readFileBytes(file()),
              replaced(replaced(clipboardOn, "Top=250", "Top=40"), "Left=250", "Left=30"));
    EXPECT_TRUE(registrar->registered.empty());
    EXPECT_EQ(writes, (std::vector<std::string>{"Kavro", " "}));

    // The end of the session or a signal after the close box changes nothing more.
    window.move(50, 60);
    window.closeUnattended();
    window.prepareToClose();
    EXPECT_EQ(writes, (std::vector<std::string>{"Kavro", " "}));
    EXPECT_NE(readFileBytes(file()).find("Top=40"), std::string::npos);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowSettingsTest, ASaveRequestReportsAnUnwritableFileOnStandardErrorOnly) {
    std::filesystem::create_directory(file());
    MainWindow& window = makeWindow();
    testing::internal::CaptureStderr();
    window.saveSettingsUnattended();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(file().string()), std::string::npos) << errors;
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(registrar->registered.size(), 8u);
    // The user's own close afterwards is attended again.
    window.close();
    EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace kavro
