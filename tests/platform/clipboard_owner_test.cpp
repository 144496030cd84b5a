#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/x11_clipboard_owner.h"
#include "platform/x11/x11_clipboard_watcher.h"
#include "platform/x11/xcb_owned.h"
#include "support/hand_over_names.h"
#include "support/temp_folder.h"
#include "support/x11_test_processes.h"
#include "support/xvfb_test_main.h"

// The clipboard owner against real requestors and rivals: xclip pasting and
// copying, the program's own clipboard watchers, the stand-in clipboard
// manager of the end-to-end tests, and clients on raw X connections that play
// a requestor following the clipboard and a window manager. The whole run has
// a private Xvfb, and a QApplication for the watchers' reports.

namespace kavro {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using HandOver = X11ClipboardOwner::HandOver;

// As much of the clipboard as the program's watcher reads.
constexpr std::size_t kShownBytes = 100;

// Another X client on a connection of its own, with a window.
class RawClient {
  public:
    RawClient() {
        if (xcb_connection_has_error(m_connection)) throw std::runtime_error("no X display");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        window = xcb_generate_id(m_connection);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, 0, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        xcb_flush(m_connection);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    xcb_atom_t atom(const char* name) { return internAtom(m_connection, name); }
    xcb_window_t ownerOf(const char* selection) {
        XcbOwned<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, atom(selection)), nullptr));
        return reply ? reply->owner : XCB_NONE;
    }
    void take(const char* selection) {
        xcb_set_selection_owner(m_connection, window, atom(selection), XCB_CURRENT_TIME);
        ownerOf(selection);  // a round trip: the take has been made
    }
    // Says that its window has the focus now, as a window manager does.
    void moveFocus() {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_ACTIVE_WINDOW"),
                            XCB_ATOM_WINDOW, 32, 1, &window);
        ownerOf("CLIPBOARD");  // a round trip: the change has been made
    }
    // From now on the server tells this client of every change of the
    // clipboard's owner, as it tells a program that follows the clipboard.
    void followClipboardOwner() {
        const xcb_query_extension_reply_t* xfixes =
            xcb_get_extension_data(m_connection, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present) throw std::runtime_error("no XFIXES");
        m_xfixesEvent = xfixes->first_event;
        XcbOwned<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            m_connection, xcb_xfixes_query_version(m_connection, 1, 0), nullptr));
        xcb_xfixes_select_selection_input(m_connection, window, atom("CLIPBOARD"),
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
        ownerOf("CLIPBOARD");  // a round trip: the server follows it for us now
    }
    // The clipboard's text in target, or nothing when refused or not in time.
    // A client that follows the clipboard's owner notes whether the owner
    // gave the clipboard up before the answer came.
    std::optional<std::string> fetch(const char* target) {
        const xcb_atom_t property = atom("_TEST_FETCHED");
        xcb_convert_selection(m_connection, window, atom("CLIPBOARD"), atom(target), property,
                              XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        const auto deadline = Clock::now() + 2s;
        while (Clock::now() < deadline) {
            XcbOwned<xcb_generic_event_t> event(xcb_poll_for_event(m_connection));
            if (!event) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
            if (m_xfixesEvent != 0 && type == m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
                const auto* change =
                    reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event.get());
                if (change->owner == XCB_NONE) ownerWentBeforeTheAnswer = true;
                continue;
            }
            if (type != XCB_SELECTION_NOTIFY) continue;
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event.get());
            if (notify->property == XCB_NONE) return std::nullopt;
            XcbOwned<xcb_get_property_reply_t> reply(
                xcb_get_property_reply(m_connection,
                                       xcb_get_property(m_connection, 1, window, property,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
                                       nullptr));
            if (!reply) return std::nullopt;
            return std::string(
                static_cast<const char*>(xcb_get_property_value(reply.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        }
        return std::nullopt;
    }

    xcb_window_t window{};
    bool ownerWentBeforeTheAnswer{};

  private:
    XcbConnection m_ownConnection{xcb_connect(nullptr, nullptr)};
    xcb_connection_t* const m_connection{m_ownConnection.get()};
    std::uint8_t m_xfixesEvent{};
    xcb_window_t m_root{};
};

// Gtest builds the test's name from this, so case names must be unique and hold only letters,
// digits and underscores.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Tests the condition before the clock, so it runs at least once whatever the timeout. When false
// is the expected answer, the whole timeout is spent.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 3s) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class ClipboardOwnerTest : public testing::Test {
  protected:
    // Places the text and waits until the server has given it the clipboard.
    void place(const std::string& text) {
        // Success means a change of owner, so a second call while the same window holds the
        // clipboard would time out. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        const xcb_window_t before = observer.ownerOf("CLIPBOARD");
        owner.setText(text);
        ASSERT_TRUE(eventually([&] {
            const xcb_window_t now = observer.ownerOf("CLIPBOARD");
            return now != XCB_NONE && now != before;
        }));
    }
    // xclip's paste of target: its exit status and what it wrote.
    std::pair<int, std::string> paste(const std::string& target) {
        const auto out = folder / "pasted";
        Child xclip({"xclip", "-o", "-selection", "clipboard", "-t", target}, out.string(), true);
        const int status = xclip.waitForExit(10s);
        return {status, readFileBytes(out)};
    }
    std::chrono::milliseconds timeOf(const std::function<void()>& step) {
        const auto started = Clock::now();
        step();
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    }

    TempFolder folder;
    RawClient observer;
    X11ClipboardOwner owner{std::string()};
};

struct PasteCase {
    const char* name;
    std::string text;
    const char* target;
    int status;  // xclip's: 0 served, 1 refused
    std::string pasted;
};

// Gtest prints the case's name in messages instead of the raw bytes of the struct.
void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class PasteTest : public ClipboardOwnerTest, public testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, ServesTheTextInEachTextTarget) {
    const PasteCase& c = GetParam();
    place(c.text);
    EXPECT_EQ(paste(c.target), std::make_pair(c.status, c.pasted));
}

// In UTF-8 é is C3 A9 and in Latin-1 the single byte E9, so STRING changes the bytes. The euro
// sign, E2 82 AC, has no Latin-1 form: STRING is refused and is also left out of TARGETS.
INSTANTIATE_TEST_SUITE_P(
    Table, PasteTest,
    testing::Values(PasteCase{"utf8_string", "Kavro-\xC3\xA9", "UTF8_STRING", 0, "Kavro-\xC3\xA9"},
                    PasteCase{"mime_utf8", "Kavro-\xC3\xA9", "text/plain;charset=utf-8", 0,
                              "Kavro-\xC3\xA9"},
                    PasteCase{"text_as_utf8", "\xE2\x82\xAC", "TEXT", 0, "\xE2\x82\xAC"},
                    PasteCase{"string_in_latin1", "caf\xC3\xA9", "STRING", 0, "caf\xE9"},
                    PasteCase{"string_refused_beyond_latin1", "5 \xE2\x82\xAC", "STRING", 1, ""},
                    PasteCase{"closing_space", " ", "UTF8_STRING", 0, " "},
                    PasteCase{"targets_without_string", "\xE2\x82\xAC", "TARGETS", 0,
                              "TARGETS\nTIMESTAMP\nUTF8_STRING\ntext/plain;charset=utf-8\nTEXT\n"},
                    PasteCase{"image_refused", "Kavro", "image/png", 1, ""}),
    caseName<PasteCase>);

// Larger than one request may carry: the text goes by INCR, whole.
TEST_F(ClipboardOwnerTest, LargeTextArrivesWholeThroughIncr) {
    std::string large;
    // Stops at the first size of 3 MiB (3,145,728 bytes) or more. Numbered lines make a lost,
    // repeated or swapped piece show up in the comparison.
    for (int line = 0; large.size() < 3u << 20; ++line)
        large += "line " + std::to_string(line) + " \xC3\xA9\n";
    place(large);
    const auto [status, pasted] = paste("UTF8_STRING");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pasted.size(), large.size());
    // Compared as a bool so that a mismatch does not print megabytes of text.
    EXPECT_TRUE(pasted == large);
}

TEST_F(ClipboardOwnerTest, NewestOfQuickTextsWins) {
    for (const char* text : {"one", "two", "three"}) owner.setText(text);
    // An earlier text or a failed fetch just leads to another try; only the final state counts.
    ASSERT_TRUE(eventually([&] { return observer.fetch("UTF8_STRING") == "three"; }));
}

TEST_F(ClipboardOwnerTest, HandOverReturnsAtOnceWithoutTheClipboard) {
    HandOver how{};
    const auto took = timeOf([&] { how = owner.handOver(1000ms); });
    EXPECT_EQ(how, HandOver::NotOwner);
    EXPECT_LT(took, 200ms);
}

TEST_F(ClipboardOwnerTest, HandOverEndsWhenAnotherProgramTakesTheClipboard) {
    place(" ");
    const auto copy = folder / "copied";
    writeFileBytes(copy, "another");
    HandOver how{};
    // xclip takes the clipboard while the hand-over waits.
    Child xclip(
        {"sh", "-c", "sleep 0.2; exec xclip -quiet -selection clipboard -i " + copy.string()},
        "/dev/null", true);
    // Ending well before the 5 s limit shows that the take, made after about 0.2 s, ended the
    // wait.
    const auto took = timeOf([&] { how = owner.handOver(5000ms); });
    EXPECT_EQ(how, HandOver::Taken);
    EXPECT_LT(took, 3000ms);
}

TEST_F(ClipboardOwnerTest, HandOverEndsWhenAnotherProgramFetchedTheText) {
    place(" ");
    HandOver how{};
    Child xclip({"sh", "-c", "sleep 0.2; exec xclip -o -selection clipboard"}, "/dev/null", true);
    const auto took = timeOf([&] { how = owner.handOver(5000ms); });
    EXPECT_EQ(how, HandOver::Fetched);
    EXPECT_LT(took, 3000ms);
    // Served no more: a later paste finds no owner instead of waiting.
    EXPECT_EQ(observer.ownerOf("CLIPBOARD"), xcb_window_t{XCB_NONE});
}

// A program that follows the clipboard's owner (mutter does) drops a transfer
// whose owner has gone, so the fetch that ends the hand-over must have its
// answer before the clipboard is given up.
TEST_F(ClipboardOwnerTest, TheFetchThatEndsTheHandOverIsAnsweredBeforeTheClipboardGoes) {
    place(" ");
    RawClient follower;
    follower.followClipboardOwner();
    std::optional<std::string> fetched;
    std::thread fetching([&] {
        // While the hand-over waits.
        std::this_thread::sleep_for(200ms);
        fetched = follower.fetch("UTF8_STRING");
    });
    const HandOver how = owner.handOver(5000ms);
    fetching.join();
    EXPECT_EQ(how, HandOver::Fetched);
    EXPECT_EQ(fetched, " ");
    EXPECT_FALSE(follower.ownerWentBeforeTheAnswer);
}

// A copy-on-change manager that was quick has the text before the hand-over
// begins: the hand-over does not wait for it again.
TEST_F(ClipboardOwnerTest, AFetchBeforeTheHandOverCounts) {
    place(" ");
    ASSERT_EQ(paste("UTF8_STRING"), std::make_pair(0, std::string(" ")));
    EXPECT_EQ(owner.handOver(5000ms), HandOver::Fetched);
}

// A clipboard applet reads each new text at once, while a manager that looks
// at the clipboard on a timer (parcellite) comes later: the first program to
// fetch the text must leave the later one its turn.
TEST_F(ClipboardOwnerTest, AFetchLeavesALaterFetchItsTurn) {
    place(" ");
    RawClient applet;
    std::optional<std::string> first;
    std::pair<int, std::string> later;
    std::thread others([&] {
        // While the hand-over waits.
        std::this_thread::sleep_for(100ms);
        first = applet.fetch("UTF8_STRING");
        later = paste("UTF8_STRING");
    });
    EXPECT_EQ(owner.handOver(5000ms), HandOver::Fetched);
    others.join();
    EXPECT_EQ(first, " ");
    EXPECT_EQ(later, std::make_pair(0, std::string(" ")));
}

// The clipboard watchers of this program, this copy's and another copy's
// alike, read every text placed only to show it: that is nobody keeping it.
TEST_F(ClipboardOwnerTest, ClipboardWatchersOfThisProgramDoNotCountAsFetches) {
    X11ClipboardWatcher thisCopys(kShownBytes, std::string());
    X11ClipboardWatcher anotherCopys(kShownBytes, std::string());
    std::vector<std::string> read;
    const auto onChange = [&](const ClipboardSnapshot& snapshot) {
        if (snapshot.hasText) read.push_back(snapshot.textPrefix);
    };
    thisCopys.setOnChange(onChange);
    anotherCopys.setOnChange(onChange);
    place(" ");
    ASSERT_TRUE(eventually([&] {
        QCoreApplication::processEvents();
        return std::count(read.begin(), read.end(), " ") == 2;
    }));
    EXPECT_EQ(owner.handOver(800ms), HandOver::TimedOut);
}

TEST_F(ClipboardOwnerTest, AClipboardManagerSavesTheText) {
    const auto log = folder / "manager.log";
    Child manager({KAVRO_CLIPBOARD_MANAGER}, log.string());
    // The manager must be running before the hand-over, which otherwise would have nobody to save
    // the text.
    ASSERT_TRUE(eventually([&] { return readFileBytes(log).find("ready") != std::string::npos; }));
    place("Kavro");
    EXPECT_EQ(owner.handOver(3000ms), HandOver::SavedByManager);
    // The log gives the saved bytes in hex: 4B 61 76 72 6F is "Kavro".
    EXPECT_NE(readFileBytes(log).find("saved 4B6176726F"), std::string::npos) << readFileBytes(log);
}

// The stand-in manager with --confirm-at-once, as Weston's bridge to XWayland.
std::vector<std::string> confirmingManager(const std::filesystem::path&) {
    return {KAVRO_CLIPBOARD_MANAGER, "--confirm-at-once"};
}

// xfce4-clipman, without a session bus and with its files in home.
std::vector<std::string> clipman(const std::filesystem::path& home) {
    return {"env",
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_CACHE_HOME=" + (home / "cache").string(),
            "XDG_DATA_HOME=" + (home / "data").string(),
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home / "no-bus").string(),
            "NO_AT_BRIDGE=1",
            "xfce4-clipman"};
}

// Clipboard managers whose answer to SAVE_TARGETS is not what tells: one that
// confirms at once and fetches nothing (Weston's bridge fetches only when a
// Wayland program pastes), whose confirmation must not end the serving, so a
// later paste still gets the text; and xfce4-clipman, which copies each new
// text and never answers, so that its copy ends the hand-over without the
// answer.
struct ManagerCase {
    const char* name;
    std::vector<std::string> (*command)(const std::filesystem::path& home);
    bool pastedDuringTheHandOver;
};

void PrintTo(const ManagerCase& c, std::ostream* out) { *out << c.name; }

class ManagerTest : public ClipboardOwnerTest, public testing::WithParamInterface<ManagerCase> {};

TEST_P(ManagerTest, TheHandOverEndsOnceAProgramHasFetchedTheText) {
    const ManagerCase& c = GetParam();
    const auto log = folder / "manager.log";
    Child manager(c.command(folder / "home"), log.string(), true);
    ASSERT_TRUE(eventually([&] { return observer.ownerOf("CLIPBOARD_MANAGER") != XCB_NONE; }, 10s));
    place(" ");
    std::pair<int, std::string> pasted;
    std::thread later;
    if (c.pastedDuringTheHandOver) {
        later = std::thread([&] {
            std::this_thread::sleep_for(200ms);
            pasted = paste("UTF8_STRING");
        });
    }
    EXPECT_EQ(owner.handOver(5000ms), HandOver::Fetched) << readFileBytes(log);
    if (later.joinable()) later.join();
    if (c.pastedDuringTheHandOver) {
        EXPECT_EQ(pasted, std::make_pair(0, std::string(" ")));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ManagerTest,
                         testing::Values(ManagerCase{"confirms_at_once", confirmingManager, true},
                                         ManagerCase{"xfce4_clipman", clipman, false}),
                         caseName<ManagerCase>);

// A window manager that starts just after the take and takes the clipboard
// for an older selection, without having asked for this program's text,
// gives it back; a rival that knew the text, or any other program, keeps it.
struct RivalCase {
    const char* name;
    bool isWindowManager;
    bool askedFirst;
    bool takenBack;
};

void PrintTo(const RivalCase& c, std::ostream* out) { *out << c.name; }

class RivalTest : public ClipboardOwnerTest, public testing::WithParamInterface<RivalCase> {};

TEST_P(RivalTest, OnlyAWindowManagerStartingUpIsOverruled) {
    const RivalCase& c = GetParam();
    RawClient rival;
    // WM_S0 is the selection a window manager owns for screen 0. The rival holds it before the
    // text is placed, so it already counts as one when it takes the clipboard.
    if (c.isWindowManager) rival.take("WM_S0");
    place("Kavro");
    if (c.askedFirst) {
        // Asking for TARGETS is enough to count as having asked, though the reply lists formats
        // and not the text.
        ASSERT_TRUE(rival.fetch("TARGETS").has_value());
    }
    rival.take("CLIPBOARD");
    const bool takenBack = eventually(
        [&] {
            const xcb_window_t now = observer.ownerOf("CLIPBOARD");
            // Excluding no owner matters: a clipboard merely dropped by the rival is not one taken
            // back.
            return now != rival.window && now != XCB_NONE;
        },
        500ms);
    EXPECT_EQ(takenBack, c.takenBack);
    if (c.takenBack) {
        EXPECT_EQ(observer.fetch("UTF8_STRING"), "Kavro");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RivalTest,
                         testing::Values(RivalCase{"window_manager_that_never_asked", true, false,
                                                   true},
                                         RivalCase{"window_manager_that_asked", true, true, false},
                                         RivalCase{"other_program", false, false, false}),
                         caseName<RivalCase>);

// XWayland's window manager holds CLIPBOARD_MANAGER besides WM_S0, and under
// sway follows the clipboard only from an X window's first focus on: when it
// moves the focus soon after the take without having asked for the text, the
// clipboard is taken again, so that it sees a take. One that asked, and a
// window manager that carries no clipboard, are left alone.
struct FocusCase {
    const char* name;
    bool holdsClipboardManager;
    bool askedFirst;
    bool takenAgain;
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }

class FocusTest : public ClipboardOwnerTest, public testing::WithParamInterface<FocusCase> {};

TEST_P(FocusTest, OnlyAClipboardBridgeThatNeverAskedSeesTheTakeAgain) {
    const FocusCase& c = GetParam();
    RawClient windowManager;
    windowManager.take("WM_S0");
    if (c.holdsClipboardManager) windowManager.take("CLIPBOARD_MANAGER");
    place("Kavro");
    if (c.askedFirst) {
        ASSERT_TRUE(windowManager.fetch("TARGETS").has_value());
    }
    const std::optional<std::string> takenAt = observer.fetch("TIMESTAMP");
    ASSERT_TRUE(takenAt.has_value());
    windowManager.moveFocus();
    const bool takenAgain =
        eventually([&] { return observer.fetch("TIMESTAMP") != takenAt; }, 500ms);
    EXPECT_EQ(takenAgain, c.takenAgain);
    EXPECT_EQ(observer.fetch("UTF8_STRING"), "Kavro");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FocusTest,
    testing::Values(FocusCase{"clipboard_bridge_that_never_asked", true, false, true},
                    FocusCase{"clipboard_bridge_that_asked", true, true, false},
                    FocusCase{"window_manager_alone", false, false, false}),
    caseName<FocusCase>);

TEST(ClipboardOwnerDisplay, ThrowsWhenTheDisplayCannotBeOpened) {
    // Written out instead of EXPECT_THROW because the message is checked too: it must name the
    // display.
    try {
        X11ClipboardOwner owner("no-such-display");
        FAIL() << "an owner without a display";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no-such-display"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace kavro

int main(int argc, char* argv[]) {
    return kavro::runTestsOnXvfb(argc, argv, {.application = true});
}
