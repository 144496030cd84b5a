#include "platform/x11/x11_hotkey_registrar.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// A member of the XKB header is named as the C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/x11_event_sentinel.h"
#include "support/xvfb_test_main.h"

namespace kavro {
namespace {

constexpr xcb_keysym_t kF5Keysym = 0xFFC2;
constexpr xcb_keysym_t kF6Keysym = 0xFFC3;
constexpr xcb_keysym_t kF7Keysym = 0xFFC4;
constexpr xcb_keysym_t kF8Keysym = 0xFFC5;
constexpr unsigned kF5 = 0x74;
constexpr unsigned kF6 = 0x75;
constexpr unsigned kF7 = 0x76;
constexpr unsigned kF8 = 0x77;
constexpr unsigned kA = 0x41;
constexpr unsigned kB = 0x42;
constexpr unsigned kH = 0x48;
constexpr unsigned kK = 0x4B;
constexpr std::uint16_t kControl = XCB_MOD_MASK_CONTROL;
constexpr std::uint16_t kLock = XCB_MOD_MASK_LOCK;
constexpr int kTimeout = 5000;

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t rootWindow() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// The first key of a keysym in the server's map as it is now, looked up apart
// from the registrar.
xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection());
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t first = keycodes != nullptr ? keycodes[0] : 0;
    std::free(keycodes);
    xcb_key_symbols_free(symbols);
    return first;
}

// The modifiers and locks the keyboard has on now.
std::uint16_t modifierState() {
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(
        connection(), xcb_query_pointer(connection(), rootWindow()), nullptr);
    const std::uint16_t state = reply != nullptr ? reply->mask & 0xFF : 0;
    std::free(reply);
    return state;
}

void runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(kTimeout)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << " " << arguments.join(' ').toStdString();
}

void xdotool(const QStringList& arguments) { runProgram("xdotool", arguments); }

// Brings layout number `group` of the keyboard into use, as a layout switcher
// does.
void lockGroup(std::uint8_t group) {
    const xcb_void_cookie_t cookie = xcb_xkb_latch_lock_state_checked(
        connection(), XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, group, 0, 0, 0);
    std::free(xcb_request_check(connection(), cookie));
}

// Sets the layouts for the rest of a test, and the US layout again after it.
class Layouts final {
  public:
    explicit Layouts(const QString& layouts) {
        runProgram("setxkbmap", {layouts});
        lockGroup(0);
    }
    Layouts(const Layouts&) = delete;
    Layouts& operator=(const Layouts&) = delete;
    ~Layouts() {
        runProgram("setxkbmap", {"us"});
        lockGroup(0);
    }
};

// Another program, holding one grab for as long as it lives.
class OtherClient final {
  public:
    OtherClient(xcb_keycode_t key, std::uint16_t modifiers) {
        m_process.start(KAVRO_GRAB_HELPER, {QString::number(key), QString::number(modifiers)});
        if (m_process.waitForReadyRead(kTimeout)) {
            m_answer = m_process.readLine().trimmed().toStdString();
        }
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;
    ~OtherClient() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(kTimeout)) m_process.kill();
        m_process.waitForFinished();
    }

    // "held", or "taken" when somebody else holds the combination.
    const std::string& answer() const { return m_answer; }

  private:
    QProcess m_process;
    std::string m_answer;
};

std::string tryToGrab(xcb_keycode_t key, std::uint16_t modifiers) {
    return OtherClient(key, modifiers).answer();
}

constexpr char kAnotherCopyLine[] =
    "kavro: another copy of Kavro holds the hotkeys on this display; this one runs without "
    "them\n";

// Another copy of the program, in a process of its own with a registrar and
// an X connection of its own. It registers Ctrl plus each key, under the
// indices 1, 2, ..., when told to go.
class OtherCopy final {
  public:
    explicit OtherCopy(const std::vector<unsigned>& keys) {
        QStringList arguments;
        for (const unsigned key : keys) arguments << QString::number(key, 16);
        m_process.start(KAVRO_HOTKEY_COPY, arguments);
        m_ready = readLine() == "ready";
    }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;
    ~OtherCopy() { end(); }

    bool ready() const { return m_ready; }
    void go() {
        m_process.write("go\n");
        m_process.waitForBytesWritten(kTimeout);
    }
    // How many of its hotkeys it got, -1 when it did not say.
    int registered() {
        const std::string line = readLine();
        return line.starts_with("registered ") ? std::stoi(line.substr(11)) : -1;
    }
    // The indices pressed so far, once the copy has handled every key
    // pressed before: it answers "synced" once it has caught up with the X
    // server, after the presses it has to tell.
    std::vector<int> presses() {
        m_process.write("sync\n");
        m_process.waitForBytesWritten(kTimeout);
        for (std::string line = readLine(); line != "synced"; line = readLine()) {
            if (!line.starts_with("pressed ")) {
                ADD_FAILURE() << "the other copy said \"" << line << "\" before it synced";
                break;
            }
            m_pressed.push_back(std::stoi(line.substr(8)));
        }
        return m_pressed;
    }
    // Ends as a closed program does, or as a crashed one.
    void end() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(kTimeout)) m_process.kill();
        m_process.waitForFinished();
    }
    void kill() {
        m_process.kill();
        m_process.waitForFinished();
    }
    // The registrar's lines on standard error, all of them once it has
    // ended; the toolkit's own notes are left out.
    std::string errors() {
        std::string lines;
        for (const QByteArray& line : m_process.readAllStandardError().split('\n')) {
            if (line.startsWith("kavro: ")) lines += line.toStdString() + "\n";
        }
        return lines;
    }

  private:
    std::string readLine() {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(kTimeout)) {
        }
        return m_process.readLine().trimmed().toStdString();
    }

    QProcess m_process;
    bool m_ready{false};
    std::vector<int> m_pressed;
};

// Counts what the server sends the root window for one key, repeats and all.
class RootPressCounter final : public QAbstractNativeEventFilter {
  public:
    explicit RootPressCounter(xcb_keycode_t key) : m_key(key) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~RootPressCounter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_key_press_event_t*>(message);
        if ((event->response_type & 0x7F) == XCB_KEY_PRESS && event->detail == m_key) ++presses;
        return false;
    }

    int presses{0};

  private:
    xcb_keycode_t m_key;
};

// Counts the key presses that reach a widget.
class WidgetKeyCounter final : public QObject {
  public:
    explicit WidgetKeyCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
            ++presses;
        }
        return false;
    }
    int presses{0};
};

class X11HotKeyRegistrarTest : public testing::Test {
  protected:
    void SetUp() override {
        registrar = createX11HotKeyRegistrar(owner);
        ASSERT_NE(registrar, nullptr);
        registrar->setOnHotKey([this](int index) { pressed.push_back(index); });
    }

    // The presses so far, once every key pressed before has been handled and
    // its press delivered.
    std::vector<int> presses() {
        const std::uint32_t sent = sentinel.send();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sentinel.caughtUp() >= sent; }, kTimeout))
            << "the test never caught up with the X server";
        return pressed;
    }

    // A registrar in place of the first, as a copy of the program started
    // anew.
    void restart() {
        registrar.reset();
        SetUp();
    }

    QWidget owner;
    std::unique_ptr<HotKeyRegistrar> registrar;
    std::vector<int> pressed;
    X11EventSentinel sentinel{connection()};
};

TEST_F(X11HotKeyRegistrarTest, AHotKeyFiresOncePerPressOfItsCombination) {
    ASSERT_TRUE(registrar->registerHotKey(5, HotKeyControl, kF5));
    xdotool({"key", "ctrl+F5"});
    EXPECT_EQ(presses(), std::vector{5});

    xdotool({"key", "F5"});
    xdotool({"key", "shift+F5"});
    xdotool({"key", "ctrl+F6"});
    xdotool({"key", "ctrl+F5"});
    EXPECT_EQ(presses(), (std::vector{5, 5}));
}

TEST_F(X11HotKeyRegistrarTest, AHotKeyFiresWithNumLockAndCapsLockOn) {
    ASSERT_TRUE(registrar->registerHotKey(5, HotKeyControl, kF5));
    struct Locks {
        bool numLock{false};
        bool capsLock{false};
        void toggleNumLock() {
            xdotool({"key", "Num_Lock"});
            numLock = !numLock;
        }
        void toggleCapsLock() {
            xdotool({"key", "Caps_Lock"});
            capsLock = !capsLock;
        }
        ~Locks() {
            if (numLock) toggleNumLock();
            if (capsLock) toggleCapsLock();
        }
    } locks;

    const std::uint16_t unlocked = modifierState();
    locks.toggleNumLock();
    const std::uint16_t numLock = modifierState() & ~unlocked;
    ASSERT_NE(numLock, 0) << "Num Lock sets no modifier";
    xdotool({"key", "ctrl+F5"});
    EXPECT_EQ(presses(), std::vector{5});

    locks.toggleCapsLock();
    ASSERT_EQ(modifierState(), unlocked | numLock | kLock);
    xdotool({"key", "ctrl+F5"});
    EXPECT_EQ(presses(), (std::vector{5, 5}));

    locks.toggleNumLock();
    ASSERT_EQ(modifierState(), unlocked | kLock);
    xdotool({"key", "ctrl+F5"});
    EXPECT_EQ(presses(), (std::vector{5, 5, 5}));
}

TEST_F(X11HotKeyRegistrarTest, ACombinationAnotherProgramHoldsIsRefusedWithNothingLeftGrabbed) {
    const xcb_keycode_t f6 = keycodeOf(kF6Keysym);
    {
        // Held with Caps Lock only: the registrar gets the grab without
        // locks first, and must give it back.
        const OtherClient other(f6, kControl | kLock);
        ASSERT_EQ(other.answer(), "held");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(registrar->registerHotKey(6, HotKeyControl, kF6));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "kavro: hotkey Ctrl+F6 is taken by another program\n");
        EXPECT_EQ(tryToGrab(f6, kControl), "held");
        EXPECT_FALSE(registrar->unregisterHotKey(6));
    }
    // Once the other program lets go, the combination is there to have.
    EXPECT_TRUE(registrar->registerHotKey(6, HotKeyControl, kF6));
    xdotool({"key", "ctrl+F6"});
    EXPECT_EQ(presses(), std::vector{6});
}

TEST_F(X11HotKeyRegistrarTest, ACombinationItHoldsIsRefusedUnderAnotherIndex) {
    ASSERT_TRUE(registrar->registerHotKey(5, HotKeyControl, kF5));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(registrar->registerHotKey(6, HotKeyControl, kF5));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kavro: hotkey Ctrl+F5 is already used by another hotkey of Kavro\n");
    xdotool({"key", "ctrl+F5"});
    EXPECT_EQ(presses(), std::vector{5});
}

TEST_F(X11HotKeyRegistrarTest, UnregisterFreesTheCombinationForOtherPrograms) {
    const xcb_keycode_t f7 = keycodeOf(kF7Keysym);
    ASSERT_TRUE(registrar->registerHotKey(7, HotKeyControl, kF7));
    EXPECT_EQ(tryToGrab(f7, kControl), "taken");
    EXPECT_EQ(tryToGrab(f7, kControl | kLock), "taken");

    EXPECT_TRUE(registrar->unregisterHotKey(7));
    EXPECT_EQ(tryToGrab(f7, kControl), "held");
    EXPECT_EQ(tryToGrab(f7, kControl | kLock), "held");
    EXPECT_FALSE(registrar->unregisterHotKey(7));
    xdotool({"key", "ctrl+F7"});
    EXPECT_EQ(presses(), std::vector<int>{});
}

TEST_F(X11HotKeyRegistrarTest, AKeyHeldDownAndRepeatingFiresOnce) {
    ASSERT_TRUE(registrar->registerHotKey(5, HotKeyControl, kF5));
    const RootPressCounter counter(keycodeOf(kF5Keysym));
    xdotool({"keydown", "ctrl+F5"});
    // Longer than the server's delay before it repeats a key.
    QTest::qWait(1500);
    xdotool({"keyup", "ctrl+F5"});
    EXPECT_EQ(presses(), std::vector{5});
    ASSERT_GT(counter.presses, 2) << "the server did not repeat the key";

    xdotool({"key", "ctrl+F5"});
    EXPECT_EQ(presses(), (std::vector{5, 5}));
}

TEST_F(X11HotKeyRegistrarTest, AHotKeyStaysOnItsLetterWhenTheLayoutChanges) {
    ASSERT_TRUE(registrar->registerHotKey(1, HotKeyControl, kA));
    const xcb_keycode_t usA = keycodeOf('a');
    struct Layout {
        ~Layout() { runProgram("setxkbmap", {"us"}); }
    } restoreUs;
    runProgram("setxkbmap", {"fr"});
    const xcb_keycode_t frA = keycodeOf('a');
    ASSERT_NE(frA, usA) << "the French layout has A where the US one has it";

    EXPECT_TRUE(QTest::qWaitFor([&] { return tryToGrab(frA, kControl) == "taken"; }, kTimeout));
    EXPECT_EQ(tryToGrab(usA, kControl), "held");
    xdotool({"key", "ctrl+a"});
    EXPECT_EQ(presses(), std::vector{1});
}

TEST_F(X11HotKeyRegistrarTest, StartedUnderALayoutWithoutLatinLettersTheLettersSitAtTheirUsPlaces) {
    const Layouts russian("ru");
    restart();
    testing::internal::CaptureStderr();
    for (const unsigned letter : {kK, kH, kB, kA}) {
        EXPECT_TRUE(registrar->registerHotKey(static_cast<int>(letter), HotKeyControl, letter));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A, K, B and H of a US keyboard.
    for (const int key : {38, 45, 56, 43}) {
        EXPECT_EQ(tryToGrab(static_cast<xcb_keycode_t>(key), kControl), "taken") << key;
    }

    // What the Option dialog records from a physical key.
    EXPECT_EQ(registrar->virtualKeyOfScanCode(38), kA);
    EXPECT_EQ(registrar->virtualKeyOfScanCode(keycodeOf(0xFF13)), 0x13u);  // Pause
    EXPECT_EQ(registrar->virtualKeyOfScanCode(keycodeOf(0xFFC2)), kF5);
    EXPECT_EQ(registrar->virtualKeyOfScanCode(47), std::nullopt);  // Cyrillic zhe at ';'
}

TEST_F(X11HotKeyRegistrarTest, ALetterHotKeyFollowsAGroupSwitch) {
    ASSERT_TRUE(registrar->registerHotKey(4, HotKeyControl, kA));
    const Layouts frenchAndUs("fr,us");
    // French first: A types on the key of the US Q.
    ASSERT_TRUE(QTest::qWaitFor([] { return tryToGrab(24, kControl) == "taken"; }, kTimeout));
    EXPECT_EQ(registrar->virtualKeyOfScanCode(24), kA);

    lockGroup(1);
    EXPECT_TRUE(QTest::qWaitFor([] { return tryToGrab(38, kControl) == "taken"; }, kTimeout));
    EXPECT_EQ(tryToGrab(24, kControl), "held");
    EXPECT_EQ(registrar->virtualKeyOfScanCode(24), 0x51u);

    lockGroup(0);
    EXPECT_TRUE(QTest::qWaitFor([] { return tryToGrab(24, kControl) == "taken"; }, kTimeout));
    EXPECT_EQ(tryToGrab(38, kControl), "held");
}

// A new keymap and a press that comes right behind it, as under sway with
// keyboards of different keymaps or from a virtual keyboard: the press must
// be read by the new map. Both are sent while this thread is kept busy
// running the programs that send them, so that the map's notice and the press
// reach the registrar in one batch, as they do when they come so close.
TEST_F(X11HotKeyRegistrarTest, APressThatComesWithANewKeymapIsReadByTheNewMap) {
    ASSERT_TRUE(registrar->registerHotKey(5, HotKeyControl, kF5));
    ASSERT_TRUE(registrar->registerHotKey(8, HotKeyControl, kF8));
    const Layouts us("us");
    const QString f5 = QString::number(keycodeOf(kF5Keysym));
    const QString f8 = QString::number(keycodeOf(kF8Keysym));
    const auto swapAndPress = [](const QString& key, const QString& keyOfF5,
                                 const QString& keyOfF8) {
        runProgram("sh", {"-c", QStringLiteral("xmodmap -e 'keycode %1 = F5' -e 'keycode %2 = F8' "
                                               "&& xdotool key %3")
                                    .arg(keyOfF5, keyOfF8, key)});
    };
    struct Case {
        const char* name;
        const char* key;
        bool swapped;
        int index;
    };
    const Case cases[] = {
        {"F5 and F8 swap, then Ctrl+F8", "ctrl+F8", true, 8},
        {"they swap back, then Ctrl+F5", "ctrl+F5", false, 5},
        {"they swap again, then Ctrl+F5", "ctrl+F5", true, 5},
    };
    std::vector<int> expected;
    for (const Case& c : cases) {
        swapAndPress(c.key, c.swapped ? f8 : f5, c.swapped ? f5 : f8);
        expected.push_back(c.index);
        EXPECT_EQ(presses(), expected) << c.name;
    }
}

TEST_F(X11HotKeyRegistrarTest, APressIsNotTypedIntoTheProgramsOwnWindow) {
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    const WidgetKeyCounter typed(owner);
    ASSERT_TRUE(registrar->registerHotKey(5, HotKeyControl, kF5));

    xdotool({"key", "ctrl+F5"});
    EXPECT_EQ(presses(), std::vector{5});
    EXPECT_EQ(typed.presses, 0);
    // Without the modifier it is an ordinary key, and the window gets it.
    xdotool({"key", "F5"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return typed.presses == 1; }, kTimeout));
}

TEST_F(X11HotKeyRegistrarTest, ActivateOwnerWindowMakesTheOwnerActive) {
    QWidget other;
    owner.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    registrar->activateOwnerWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
}

TEST_F(X11HotKeyRegistrarTest, WhileAnotherCopyHoldsTheHotKeysThisOneGetsNoneAndSaysSoOnce) {
    OtherCopy other({kF5, kF6, kF7});
    ASSERT_TRUE(other.ready());
    other.go();
    ASSERT_EQ(other.registered(), 3);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(registrar->registerHotKey(5, HotKeyControl, kF5));
    EXPECT_FALSE(registrar->registerHotKey(7, HotKeyControl, kF7));
    // Not even a combination nobody holds, as the Option dialog may give.
    EXPECT_FALSE(registrar->registerHotKey(8, HotKeyControl, kF8));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kAnotherCopyLine);
    EXPECT_EQ(tryToGrab(keycodeOf(kF8Keysym), kControl), "held");

    xdotool({"key", "ctrl+F5"});
    xdotool({"key", "ctrl+F7"});
    EXPECT_EQ(other.presses(), (std::vector{1, 3}));
    EXPECT_EQ(presses(), std::vector<int>{});

    // Once without, without for good: taking the hotkeys up later would give
    // this copy only those it registers from then on.
    other.end();
    ASSERT_TRUE(QTest::qWaitFor([] { return tryToGrab(keycodeOf(kF5Keysym), kControl) == "held"; },
                                kTimeout));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(registrar->registerHotKey(5, HotKeyControl, kF5));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(X11HotKeyRegistrarTest, ACopyStartedOnceTheHolderHasEndedGetsTheHotKeys) {
    for (const bool crashed : {false, true}) {
        SCOPED_TRACE(crashed ? "the holder crashed" : "the holder closed");
        {
            OtherCopy holder({kF5, kF6});
            ASSERT_TRUE(holder.ready());
            holder.go();
            ASSERT_EQ(holder.registered(), 2);
            if (crashed) holder.kill();
        }
        // Its grabs go with it, and so does the lock.
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return tryToGrab(keycodeOf(kF5Keysym), kControl) == "held"; }, kTimeout));
        restart();
        EXPECT_TRUE(registrar->registerHotKey(5, HotKeyControl, kF5));
        EXPECT_TRUE(registrar->registerHotKey(6, HotKeyControl, kF6));
        xdotool({"key", "ctrl+F6"});
        EXPECT_EQ(presses(), std::vector{6});
        pressed.clear();
        // As a closed copy, this one lets the next have them.
        restart();
    }
}

TEST(X11HotKeyLock, TwoCopiesRegisteringAtOnceNeverShareTheHotKeysOut) {
    // Told to go at the same moment, the two race for the keys as closely as
    // two copies started by one command line can.
    const std::vector<unsigned> eight = {kF5, kF6, kF7, kF8, kA, kK, kB, kH};
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        OtherCopy first(eight);
        OtherCopy second(eight);
        ASSERT_TRUE(first.ready() && second.ready());
        first.go();
        second.go();
        const int firstGot = first.registered();
        const int secondGot = second.registered();
        EXPECT_EQ(std::pair(std::min(firstGot, secondGot), std::max(firstGot, secondGot)),
                  std::pair(0, 8))
            << firstGot << " and " << secondGot;
        first.end();
        second.end();
        EXPECT_EQ((firstGot == 0 ? first : second).errors(), kAnotherCopyLine);
        EXPECT_EQ((firstGot == 0 ? second : first).errors(), "");
    }
}

}  // namespace
}  // namespace kavro

int main(int argc, char* argv[]) {
    return kavro::runTestsOnXvfb(argc, argv, {.application = true});
}
