#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/utf8_prefix.h"
#include "platform/x11/x11_clipboard_watcher.h"
#include "platform/x11/xcb_owned.h"
#include "support/temp_folder.h"
#include "support/x11_test_processes.h"
#include "support/xlib_compound_text.h"
#include "support/xvfb_test_main.h"

// The watcher against real clipboard owners: xclip in processes of their own,
// this program's own Qt clipboard, and owners on raw X connections that
// misbehave on purpose. The whole run has a private Xvfb, so parallel runs
// never share a clipboard.

namespace kavro {

void PrintTo(const ClipboardSnapshot& snapshot, std::ostream* out) {
    *out << (snapshot.hasText ? "text \"" + snapshot.textPrefix + "\"" : std::string("no text"));
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kLimit = 100;

// The clipboard taken by xclip, which serves it from a process of its own
// until it is ended or loses the clipboard. -quiet keeps it in the
// foreground, as this process's child, but makes it talk.
std::unique_ptr<Child> xclip(const std::string& target, const std::filesystem::path& file) {
    return std::make_unique<Child>(
        std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-t", target, "-i",
                                 file.string()},
        "/dev/null", true);
}

template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

std::size_t processStatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::stoul(line.substr(prefix.size()));
    }
    return 0;
}

// A clipboard owner on an X connection of its own that answers as told,
// from a thread of its own.
enum class Behaviour {
    Silent,          // takes the clipboard and never answers
    RefuseAll,       // refuses every target
    Text,            // serves TARGETS and UTF8_STRING as a good owner does
    NoTargetsList,   // refuses TARGETS but serves UTF8_STRING
    GarbageTargets,  // answers TARGETS with bytes that are no atoms
    WrongFormat,     // answers UTF8_STRING in 32-bit items
    TextAsCompound,  // lists only TEXT and answers it as COMPOUND_TEXT, as Xlib owners do
    IncrStall,       // starts an INCR transfer and sends no chunk
    IncrOneChunk,    // sends one 7-byte INCR chunk and then no more
    IncrForever,     // sends 7-byte INCR chunks for as long as they are taken
    IncrDrip,        // sends a 1-byte INCR chunk 200 ms after each is taken
};

class ScriptedOwner {
  public:
    ScriptedOwner(Behaviour behaviour, std::string text)
        : m_behaviour(behaviour), m_text(std::move(text)) {
        if (xcb_connection_has_error(m_connection)) throw std::runtime_error("owner: no X display");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, 0, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = internAtom(m_connection, "CLIPBOARD");
        m_targets = internAtom(m_connection, "TARGETS");
        m_utf8 = internAtom(m_connection, "UTF8_STRING");
        m_incr = internAtom(m_connection, "INCR");
        m_textTarget = internAtom(m_connection, "TEXT");
        m_compoundText = internAtom(m_connection, "COMPOUND_TEXT");
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        const XcbOwned<xcb_get_selection_owner_reply_t> roundTrip(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr));
        m_thread = std::thread([this] { serve(); });
    }
    ~ScriptedOwner() {
        m_stop = true;
        m_thread.join();
    }
    ScriptedOwner(const ScriptedOwner&) = delete;
    ScriptedOwner& operator=(const ScriptedOwner&) = delete;

    int requests() const { return m_requests; }

  private:
    void serve() {
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!m_stop && !xcb_connection_has_error(m_connection)) {
            if (m_chunkDue && Clock::now() >= *m_chunkDue) {
                m_chunkDue.reset();
                sendChunk(1);
            }
            while (const XcbOwned<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
                const auto type = event->response_type & 0x7F;
                if (type == XCB_SELECTION_REQUEST) {
                    ++m_requests;
                    answer(*reinterpret_cast<xcb_selection_request_event_t*>(event.get()));
                } else if (type == XCB_PROPERTY_NOTIFY) {
                    onProperty(*reinterpret_cast<xcb_property_notify_event_t*>(event.get()));
                }
            }
            xcb_flush(m_connection);
            poll(&fd, 1, 10);
        }
    }

    void put(const xcb_selection_request_event_t& request, xcb_atom_t type, std::uint8_t format,
             std::uint32_t items, const void* data) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor,
                            request.property, type, format, items, data);
    }

    void answer(const xcb_selection_request_event_t& request) {
        if (m_behaviour == Behaviour::Silent) return;
        const bool targets = request.target == m_targets;
        const bool asCompound = m_behaviour == Behaviour::TextAsCompound;
        const bool text = request.target == (asCompound ? m_textTarget : m_utf8);
        const xcb_atom_t list[] = {m_targets, asCompound ? m_textTarget : m_utf8};
        bool served = true;
        if (m_behaviour == Behaviour::RefuseAll || (!targets && !text) ||
            (targets && m_behaviour == Behaviour::NoTargetsList)) {
            served = false;
        } else if (targets && m_behaviour == Behaviour::GarbageTargets) {
            put(request, XCB_ATOM_ATOM, 8, 5, "\x01\x02\x03\x04\x05");
        } else if (targets) {
            put(request, XCB_ATOM_ATOM, 32, 2, list);
        } else if (m_behaviour == Behaviour::WrongFormat) {
            const std::uint32_t items[] = {0x41414141u, 0x42424242u};
            put(request, m_utf8, 32, 2, items);
        } else if (m_behaviour >= Behaviour::IncrStall) {
            // The requestor's deletion of the INCR property asks for a chunk.
            const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &mask);
            const std::uint32_t size = 1u << 30;
            put(request, m_incr, 32, 1, &size);
            m_incrWindow = request.requestor;
            m_incrProperty = request.property;
        } else {
            put(request, asCompound ? m_compoundText : m_utf8, 8,
                static_cast<std::uint32_t>(m_text.size()), m_text.data());
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = served ? request.property : XCB_NONE;
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
    }

    // The requestor took the last chunk, or the INCR property at first.
    void onProperty(const xcb_property_notify_event_t& event) {
        if (event.state != XCB_PROPERTY_DELETE || event.window != m_incrWindow ||
            event.atom != m_incrProperty) {
            return;
        }
        if (m_behaviour == Behaviour::IncrForever ||
            (m_behaviour == Behaviour::IncrOneChunk && m_sent == 0)) {
            sendChunk(7);
        } else if (m_behaviour == Behaviour::IncrDrip) {
            m_chunkDue = Clock::now() + 200ms;
        }
    }

    // The text of every INCR transfer is 0123456789 over and over.
    void sendChunk(std::size_t size) {
        std::string chunk;
        while (chunk.size() < size) chunk.push_back(static_cast<char>('0' + m_sent++ % 10));
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_incrWindow, m_incrProperty,
                            m_utf8, 8, static_cast<std::uint32_t>(size), chunk.data());
    }

    const Behaviour m_behaviour;
    const std::string m_text;
    XcbConnection m_ownConnection{xcb_connect(nullptr, nullptr)};
    xcb_connection_t* const m_connection{m_ownConnection.get()};
    xcb_window_t m_window{};
    xcb_atom_t m_clipboard{}, m_targets{}, m_utf8{}, m_incr{}, m_textTarget{}, m_compoundText{};
    xcb_window_t m_incrWindow{};
    xcb_atom_t m_incrProperty{};
    std::size_t m_sent{};
    std::optional<Clock::time_point> m_chunkDue;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

class ClipboardWatcherTest : public testing::Test {
  protected:
    void SetUp() override { watch(); }

    void watch() {
        watcher = createX11ClipboardWatcher(kLimit);
        watcher->setOnChange([this](const ClipboardSnapshot& snapshot) {
            reports.push_back(snapshot);
            if (m_loop && reports.size() >= m_awaited) m_loop->quit();
        });
    }

    // Runs the event loop until count reports in all have come, or timeout.
    bool waitForReports(std::size_t count, std::chrono::milliseconds timeout = 5s) {
        if (reports.size() < count) {
            QEventLoop loop;
            m_loop = &loop;
            m_awaited = count;
            QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
            loop.exec();
            m_loop = nullptr;
        }
        return reports.size() >= count;
    }

    void runEventLoopFor(std::chrono::milliseconds time) {
        QEventLoop loop;
        QTimer::singleShot(time, &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::filesystem::path file(const std::string& name, const std::string& bytes) {
        const auto path = folder / name;
        writeFileBytes(path, bytes);
        return path;
    }

    TempFolder folder;
    std::unique_ptr<ClipboardWatcher> watcher;
    std::vector<ClipboardSnapshot> reports;

  private:
    QEventLoop* m_loop{};
    std::size_t m_awaited{};
};

struct XclipCase {
    const char* name;
    const char* target;
    std::string bytes;
    ClipboardSnapshot expected;
};

void PrintTo(const XclipCase& c, std::ostream* out) { *out << c.name; }

class XclipOwnerTest : public ClipboardWatcherTest,
                       public testing::WithParamInterface<XclipCase> {};

TEST_P(XclipOwnerTest, ReportsWhatAnotherProgramPut) {
    const XclipCase& c = GetParam();
    const auto owner = xclip(c.target, file("content", c.bytes));
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports[0], c.expected);
}

const std::string k99 = std::string(99, 'a');
const std::string k100 = std::string(100, 'x');
const std::string kPng("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);

INSTANTIATE_TEST_SUITE_P(
    Table, XclipOwnerTest,
    testing::Values(
        XclipCase{"utf8_text", "UTF8_STRING", "Kavro 00:01:02", {true, "Kavro 00:01:02"}},
        XclipCase{"exactly_the_limit", "UTF8_STRING", k100, {true, k100}},
        XclipCase{"character_straddles_the_limit", "UTF8_STRING", k99 + "é and more", {true, k99}},
        XclipCase{"mime_utf8_text", "text/plain;charset=utf-8", "héllo", {true, "héllo"}},
        XclipCase{"latin1_string", "STRING", "caf\xE9", {true, "café"}},
        // Owners of older programs offer only one of these; xclip gives its
        // answer the type it was asked for.
        XclipCase{"mime_plain_utf8", "text/plain", "héllo €", {true, "héllo €"}},
        XclipCase{"mime_plain_latin1", "text/plain", "caf\xE9", {true, "café"}},
        XclipCase{"text_as_utf8", "TEXT", "Kavro 00:01:02 €", {true, "Kavro 00:01:02 €"}},
        XclipCase{"text_as_latin1", "TEXT", "caf\xE9", {true, "café"}},
        XclipCase{"compound_text_latin1", "COMPOUND_TEXT", "caf\xE9", {true, "café"}},
        XclipCase{"compound_text_cyrillic",
                  "COMPOUND_TEXT",
                  "\x1B-L\xBF\xE0\xD8\xD2\xD5\xE2",
                  {true, "Привет"}},
        XclipCase{"invalid_utf8_kept", "UTF8_STRING", "a\xFF\xFE!", {true, "a\xFF\xFE!"}},
        XclipCase{"image_only", "image/png", kPng, {false, ""}}),
    caseName<XclipCase>);

// Compound text as the X11 library writes it for the programs that offer it,
// in a UTF-8 locale, read back as the text it was made from.
class CompoundTextOwnerTest : public ClipboardWatcherTest,
                              public testing::WithParamInterface<std::string> {};

TEST_P(CompoundTextOwnerTest, ReadsWhatXlibWrote) {
    const std::string compound = xlibCompoundText(GetParam());
    const auto owner = xclip("COMPOUND_TEXT", file("content", compound));
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports[0], (ClipboardSnapshot{true, utf8Prefix(GetParam(), kLimit)}));
}

std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

INSTANTIATE_TEST_SUITE_P(Scripts, CompoundTextOwnerTest,
                         testing::Values("Kavro café", "Привет, мир", "Ελλάς Łódź €",
                                         "日本語テキスト 中文", "한국어", "ｶﾀｶﾅ",
                                         "tab\tand\nnewline", "😀 beyond every set",
                                         // A set change at every word, past the limit.
                                         repeated("é Бы ü Ω ", 20)));

// TEXT is answered in a type of the owner's choice; the type decides.
TEST_F(ClipboardWatcherTest, TextAnsweredAsCompoundTextIsDecoded) {
    const ScriptedOwner owner(Behaviour::TextAsCompound,
                              "\x1B-L\xBF\xE0\xD8\xD2\xD5\xE2 \x1B-A\xE9");
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports[0], (ClipboardSnapshot{true, "Привет é"}));
}

// 50 MB come through INCR in xclip; only the prefix may ever be in this
// process, and the user-interface thread must not notice the transfer.
TEST_F(ClipboardWatcherTest, LargeTextGivesItsPrefixWithoutStallingOrGrowing) {
    const auto path = folder / "large";
    {
        std::ofstream out(path, std::ios::binary);
        std::string block;
        for (int line = 0; block.size() < (1u << 20); ++line)
            block += "line " + std::to_string(line) + " of a long text\n";
        block.resize(1u << 20);
        for (int i = 0; i < 50; ++i) out << block;
    }
    std::string expected(kLimit, '\0');
    std::ifstream(path, std::ios::binary)
        .read(expected.data(), static_cast<std::streamsize>(kLimit));

    // Resets the peak to the present size.
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::size_t before = processStatusKiB("VmRSS");

    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    ticker.start(10);
    const auto owner = xclip("UTF8_STRING", path);
    ASSERT_TRUE(waitForReports(1, 10s));
    const qint64 reportedAfter = clock.elapsed();
    // The rest of the transfer is drained after the report: keep watching.
    runEventLoopFor(500ms);
    ticker.stop();
    const std::size_t peakGrowth = processStatusKiB("VmHWM") - before;

    EXPECT_EQ(reports[0], (ClipboardSnapshot{true, expected}));
    EXPECT_LT(longestGap, 100) << "ms between two ticks of a 10 ms timer";
    EXPECT_LT(peakGrowth, 10u * 1024u) << "KiB more at the peak";
    std::printf("report after %lld ms, longest tick gap %lld ms, peak growth %zu KiB\n",
                static_cast<long long>(reportedAfter), static_cast<long long>(longestGap),
                peakGrowth);

    // The owner is free for the next program that pastes.
    const auto pasted = folder / "pasted";
    const auto started = Clock::now();
    Child paste({"xclip", "-o", "-selection", "clipboard"}, pasted.string());
    ASSERT_EQ(paste.waitForExit(10s), 0);
    const auto pasteTime =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    EXPECT_EQ(std::filesystem::file_size(pasted), std::filesystem::file_size(path));
    EXPECT_LT(pasteTime, 3s);
    std::printf("the next paste of 50 MB took %lld ms\n",
                static_cast<long long>(pasteTime.count()));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ClipboardWatcherTest, OwnClipboardTextIsReportedOnce) {
    QApplication::clipboard()->setText(QString::fromUtf8("Kavro 12:34:56 \xE2\x82\xAC"));
    ASSERT_TRUE(waitForReports(1));
    runEventLoopFor(300ms);
    EXPECT_EQ(reports, (std::vector<ClipboardSnapshot>{{true, "Kavro 12:34:56 \xE2\x82\xAC"}}));
}

TEST_F(ClipboardWatcherTest, OwnerThatEndsLeavesNoText) {
    auto owner = xclip("UTF8_STRING", file("content", "gone soon"));
    ASSERT_TRUE(waitForReports(1));
    owner->stop();
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(reports, (std::vector<ClipboardSnapshot>{{true, "gone soon"}, {false, ""}}));
}

std::string digits(std::size_t count) {
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits.push_back(static_cast<char>('0' + i % 10));
    return digits;
}

struct HostileCase {
    const char* name;
    Behaviour behaviour;
    ClipboardSnapshot expected;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileOwnerTest : public ClipboardWatcherTest,
                         public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileOwnerTest, IsReportedWithinTheTimeoutAndTheNextChangeStillIs) {
    const HostileCase& c = GetParam();
    const auto started = Clock::now();
    const ScriptedOwner hostile(c.behaviour, "owner's text");
    ASSERT_TRUE(waitForReports(1));
    // Two steps of one second at most.
    EXPECT_LT(Clock::now() - started, 2500ms);
    EXPECT_EQ(reports[0], c.expected);

    const auto next = Clock::now();
    const ScriptedOwner good(Behaviour::Text, "next");
    ASSERT_TRUE(waitForReports(2));
    EXPECT_LT(Clock::now() - next, 500ms);
    EXPECT_EQ(reports[1], (ClipboardSnapshot{true, "next"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileOwnerTest,
    testing::Values(
        HostileCase{"never_answers", Behaviour::Silent, {false, ""}},
        HostileCase{"refuses_everything", Behaviour::RefuseAll, {false, ""}},
        HostileCase{"lists_no_targets", Behaviour::NoTargetsList, {true, "owner's text"}},
        HostileCase{"lists_garbage", Behaviour::GarbageTargets, {true, "owner's text"}},
        HostileCase{"text_in_32_bit_items", Behaviour::WrongFormat, {false, ""}},
        HostileCase{"incr_without_chunks", Behaviour::IncrStall, {false, ""}},
        // What came before the stall is the beginning of its text.
        HostileCase{"incr_stalls_after_a_chunk", Behaviour::IncrOneChunk, {true, "0123456"}},
        // The prefix is gathered from many chunks; the rest is
        // drained beside the next change.
        HostileCase{"incr_for_ever", Behaviour::IncrForever, {true, digits(kLimit)}}),
    caseName<HostileCase>);

// Each chunk comes within the step timeout, but the whole prefix would take
// 20 s: the transfer is cut off, with what it had by then.
TEST_F(ClipboardWatcherTest, DrippingOwnerIsCutOffWithWhatItSent) {
    const auto started = Clock::now();
    const ScriptedOwner dripping(Behaviour::IncrDrip, "");
    ASSERT_TRUE(waitForReports(1));
    EXPECT_LT(Clock::now() - started, 4s);
    EXPECT_TRUE(reports[0].hasText);
    EXPECT_GE(reports[0].textPrefix.size(), 5u);
    EXPECT_LE(reports[0].textPrefix.size(), 16u);
    EXPECT_EQ(reports[0].textPrefix, digits(reports[0].textPrefix.size()));
}

TEST_F(ClipboardWatcherTest, NewerChangeSupersedesOneStillBeingRead) {
    auto silent = std::make_unique<ScriptedOwner>(Behaviour::Silent, "");
    const auto deadline = Clock::now() + 5s;
    while (silent->requests() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_GT(silent->requests(), 0);
    const ScriptedOwner newer(Behaviour::Text, "newer");
    ASSERT_TRUE(waitForReports(1));
    // Past the time the silent owner would have been given up.
    runEventLoopFor(1200ms);
    EXPECT_EQ(reports, (std::vector<ClipboardSnapshot>{{true, "newer"}}));
}

TEST_F(ClipboardWatcherTest, EndsAtOnceWhileAnOwnerDoesNotAnswer) {
    const ScriptedOwner silent(Behaviour::Silent, "");
    const auto deadline = Clock::now() + 5s;
    while (silent.requests() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_GT(silent.requests(), 0);
    const auto started = Clock::now();
    watcher.reset();
    EXPECT_LT(Clock::now() - started, 100ms);
}

TEST(ClipboardWatcherDisplay, ThrowsWhenTheDisplayCannotBeOpened) {
    try {
        X11ClipboardWatcher watcher(kLimit, "no-such-display");
        FAIL() << "a watcher without a display";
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
