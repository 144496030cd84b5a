#include "platform/x11/x11_clipboard_owner.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clipboard_hand_over.h"
#include "platform/error_line.h"
#include "platform/platform_texts.h"
#include "platform/posix/event_fd.h"
#include "platform/utf8_prefix.h"
#include "platform/window_manager_catch_up.h"
#include "platform/x11/x11_clipboard_watcher_mark.h"
#include "platform/x11/x11_own_connection.h"
#include "platform/x11/xcb_owned.h"

// How the clipboard is owned
//
// On X11 the clipboard's text lives in the program that owns the CLIPBOARD
// selection, and other programs ask that program for it whenever they want
// it. Clipboard managers that copy each new text (and a Wayland compositor's
// bridge to XWayland) ask a little after every change, so a program that
// places a text and exits at once leaves them nothing. This owner therefore
// runs on a thread with a connection of its own: it serves while the
// user-interface thread is busy or already done, and at the program's end
// handOver() keeps the last text alive until it has reached someone.
//
// The clipboard is taken with a real server timestamp, not CurrentTime: a
// zero-length append to a property of the owner's window makes the server
// send a PropertyNotify carrying its time, and that time goes into
// SetSelectionOwner. The server ignores a take older than the present
// owner's, so GetSelectionOwner afterwards tells whether the take worked;
// requests older than the take are refused, as ICCCM asks, and the time is
// what the TIMESTAMP target answers.
//
// Targets served: TARGETS, TIMESTAMP, UTF8_STRING, text/plain;charset=utf-8,
// TEXT (answered as UTF8_STRING, as other toolkits do) and STRING (Latin-1,
// offered only when every character of the text has a Latin-1 form). Any
// other target is refused with property None. A text larger than one request
// may carry goes by INCR, chunk by chunk as the requestor deletes the
// property; several transfers may run at once, each with its own copy of the
// text, so that a new text or a lost clipboard never cuts one short. A
// requestor that stops deleting is given up after kIncrStepTimeout.
//
// XWayland's window manager may not follow the clipboard yet when a text is
// taken; WindowManagerCatchUp says when the text is taken again so that it
// learns of it. The owner follows the root's _NET_ACTIVE_WINDOW for that,
// whose changes show the window manager moving the focus.
//
// Every request made on a requestor's window is checked, since the window
// may be gone by then; a failure ends that answer and nothing else.
//
// At the end, handOver():
// - returns at once when the program does not own the clipboard;
// - asks a CLIPBOARD_MANAGER, if one runs, to SAVE_TARGETS and serves its
//   requests;
// - serves on until the text has reached a program that keeps it, as
//   HandOverRule judges from the fetches and the manager's answer, or another
//   program has taken the clipboard. A clipboard watcher of this program, this
//   copy's or another's, counts for nothing there: it marks its requestor
//   window (x11_clipboard_watcher_mark.h) and only shows what it reads;
// all for at most the limit it is given. A fetch before handOver() was
// called counts: a copy-on-change manager that was quick is not waited for
// again.

namespace kavro {

namespace {

using Clock = std::chrono::steady_clock;

// A requestor that takes no INCR chunk for this long is given up.
constexpr auto kIncrStepTimeout = std::chrono::seconds(2);

// What the owner's messages begin with.
constexpr std::string_view kWho = "clipboard owner";

// The text in Latin-1, or nothing when it is no valid UTF-8 or holds a
// character beyond U+00FF.
std::optional<std::string> latin1Of(const std::string& utf8) {
    std::string latin1;
    if (!utf8ToLatin1(utf8, latin1)) return std::nullopt;
    return latin1;
}

}  // namespace

class X11ClipboardOwner::Session {
  public:
    explicit Session(const std::string& display);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs on the owner's thread until stop(), the end of a hand-over, or a
    // broken connection.
    void run();

    // From the user-interface thread.
    void place(std::string text);
    HandOver handOver(std::chrono::milliseconds limit);
    void stop();

  private:
    using Text = std::shared_ptr<const std::string>;

    // What a server timestamp was asked for: the take of a text placed, the
    // same text taken again for a window manager, a request to save.
    enum class Purpose { Take, TakeAgain, Save };
    struct Stamp {
        Purpose purpose;
        Text text;  // to take the clipboard with
    };

    // One INCR transfer in progress.
    struct Incr {
        xcb_window_t requestor{};
        xcb_atom_t property{};
        xcb_atom_t type{};
        std::string data;  // as served: UTF-8 or Latin-1
        std::size_t sent{};
        bool finalSent{};
        bool counts{};  // a fetch of the current text by another program
        Clock::time_point deadline;
    };

    // What a request was given.
    struct Answer {
        bool served{};
        bool fetched{};  // the whole text, by another program
    };

    enum class Phase { Serving, HandingOver, Done };

    bool checked(xcb_void_cookie_t cookie);
    void takeCommands();
    void askTime(Purpose purpose, Text text = nullptr);
    void dispatch(const xcb_generic_event_t& event);
    void onTime(xcb_timestamp_t time);
    void take(Text text, xcb_timestamp_t time);
    bool takeAgainIfWindowManagerHolds(const Text& text, xcb_timestamp_t time);
    void onFocusMoved(xcb_timestamp_t time);
    std::uint32_t clipboardBridge();
    bool isTakePending() const;
    void onSelectionRequest(const xcb_selection_request_event_t& request);
    Answer answer(const xcb_selection_request_event_t& request, xcb_atom_t property);
    Answer putText(const xcb_selection_request_event_t& request, xcb_atom_t property,
                   xcb_atom_t type, std::string data);
    void onPropertyNotify(const xcb_property_notify_event_t& event);
    void onSelectionClear(const xcb_selection_clear_event_t& event);
    void onSelectionNotify(const xcb_selection_notify_event_t& event);
    void sendChunk(Incr& incr);
    void dropIncr(std::size_t index);
    void beginHandOver();
    void askManager(xcb_timestamp_t time);
    void end(HandOver how);
    void countFetch(xcb_window_t requestor);
    void endIfKept();
    xcb_window_t ownerOf(xcb_atom_t selection);
    bool isClipboardWatcher(xcb_window_t requestor);
    Clock::time_point nextDeadline() const;

    // The clipboard, if still this program's, goes with the connection.
    const X11OwnConnection m_own;
    xcb_connection_t* const m_connection{m_own.connection.get()};
    EventFd m_wake{kWho};
    xcb_window_t m_window{};
    std::uint32_t m_resourceMask{};
    std::size_t m_maxPropertyBytes{};
    xcb_atom_t m_clipboard{}, m_targets{}, m_timestamp{}, m_utf8String{}, m_textPlainUtf8{},
        m_text{}, m_incr{}, m_manager{}, m_saveTargets{}, m_timeProbe{}, m_saveProperty{},
        m_windowManager{}, m_watcherMark{}, m_activeWindow{};

    // Shared with the user-interface thread.
    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    std::optional<std::string> m_placed;                   // guarded
    std::optional<Clock::time_point> m_handOverRequested;  // guarded
    std::optional<HandOver> m_result;                      // guarded
    bool m_stop{false};                                    // guarded

    // The owner's thread only.
    std::deque<Stamp> m_stamps;  // asked for, in the order the server answers
    Text m_owned;                // the text while the clipboard is this program's
    xcb_timestamp_t m_ownedSince{};
    // Who has fetched the text while the clipboard is this program's.
    std::optional<HandOverRule> m_keepers;
    WindowManagerCatchUp m_catchUp;
    std::vector<Incr> m_incrs;
    Phase m_phase{Phase::Serving};
    bool m_managerAsked{};
    std::uint32_t m_managerClient{};  // its resource base
    Clock::time_point m_handOverEnd;
};

X11ClipboardOwner::Session::Session(const std::string& display)
    : m_own(openOwnConnection(display, kWho)) {
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    m_resourceMask = setup->resource_id_mask;
    // The basic limit, not the BIG-REQUESTS one: a property that large is
    // already more than any requestor wants in one piece.
    m_maxPropertyBytes = std::size_t{setup->maximum_request_length} * 4 - 64;

    const std::string windowManager = "WM_S" + std::to_string(m_own.screenNumber);
    requireAtoms(m_connection, kWho,
                 {{&m_clipboard, "CLIPBOARD"},
                  {&m_targets, "TARGETS"},
                  {&m_timestamp, "TIMESTAMP"},
                  {&m_utf8String, "UTF8_STRING"},
                  {&m_textPlainUtf8, "text/plain;charset=utf-8"},
                  {&m_text, "TEXT"},
                  {&m_incr, "INCR"},
                  {&m_manager, "CLIPBOARD_MANAGER"},
                  {&m_saveTargets, "SAVE_TARGETS"},
                  {&m_timeProbe, "_KAVRO_TIME"},
                  {&m_saveProperty, "_KAVRO_SAVE"},
                  {&m_watcherMark, kClipboardWatcherMark},
                  {&m_activeWindow, "_NET_ACTIVE_WINDOW"},
                  {&m_windowManager, windowManager}});

    // Never mapped; its property changes give server timestamps.
    m_window = xcb_generate_id(m_connection);
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (!checked(xcb_create_window_checked(m_connection, 0, m_window, m_own.root, 0, 0, 1, 1, 0,
                                           XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                                           XCB_CW_EVENT_MASK, &eventMask))) {
        throw std::runtime_error("clipboard owner: cannot create its window");
    }
    // The window manager's moves of the focus show on the root, from before
    // the first text is placed.
    checked(xcb_change_window_attributes_checked(m_connection, m_own.root, XCB_CW_EVENT_MASK,
                                                 &eventMask));
}

bool X11ClipboardOwner::Session::checked(xcb_void_cookie_t cookie) {
    return requestSucceeded(m_connection, cookie) && !xcb_connection_has_error(m_connection);
}

void X11ClipboardOwner::Session::place(std::string text) {
    {
        const std::lock_guard lock(m_mutex);
        m_placed = std::move(text);
    }
    m_wake.signal();
}

void X11ClipboardOwner::Session::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.signal();
}

X11ClipboardOwner::HandOver X11ClipboardOwner::Session::handOver(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    if (m_result) return *m_result;  // the thread has already ended
    m_handOverRequested = Clock::now() + limit;
    lock.unlock();
    m_wake.signal();
    lock.lock();
    // The thread keeps to the limit itself; the margin only guards against a
    // thread that can no longer run.
    if (!m_doneChanged.wait_for(lock, limit + std::chrono::milliseconds(500),
                                [this] { return m_result.has_value(); })) {
        return HandOver::TimedOut;
    }
    return *m_result;
}

void X11ClipboardOwner::Session::run() {
    const int fd = xcb_get_file_descriptor(m_connection);
    while (m_phase != Phase::Done) {
        takeCommands();
        if (m_phase == Phase::Done) break;
        while (XcbOwned<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
            dispatch(*event);
            if (m_phase == Phase::Done) break;
        }
        if (m_phase == Phase::Done) break;
        if (xcb_connection_has_error(m_connection)) {
            end(m_owned ? HandOver::TimedOut : HandOver::NotOwner);
            break;
        }
        const auto now = Clock::now();
        for (std::size_t i = m_incrs.size(); i-- > 0;) {
            if (now >= m_incrs[i].deadline) dropIncr(i);
        }
        if (m_phase != Phase::Serving && now >= m_handOverEnd) {
            end(HandOver::TimedOut);
            break;
        }
        endIfKept();
        if (m_phase == Phase::Done) break;
        xcb_flush(m_connection);
        int timeout = -1;
        const auto deadline = nextDeadline();
        if (deadline != Clock::time_point::max()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            timeout = static_cast<int>(std::clamp<decltype(left)>(left, 0, 60'000));
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake.fd(), POLLIN, 0}};
        poll(fds, 2, timeout);  // EINTR is just another look at the state
        m_wake.clear();
    }
}

Clock::time_point X11ClipboardOwner::Session::nextDeadline() const {
    auto deadline = Clock::time_point::max();
    for (const Incr& incr : m_incrs) deadline = std::min(deadline, incr.deadline);
    if (m_phase != Phase::Serving) deadline = std::min(deadline, m_handOverEnd);
    if (m_phase == Phase::HandingOver && m_keepers) {
        deadline = std::min(deadline, m_keepers->nextChange());
    }
    return deadline;
}

void X11ClipboardOwner::Session::takeCommands() {
    std::optional<std::string> placed;
    std::optional<Clock::time_point> handOverEnd;
    {
        const std::lock_guard lock(m_mutex);
        if (m_stop) {
            m_phase = Phase::Done;
            return;
        }
        placed.swap(m_placed);
        if (m_phase == Phase::Serving) handOverEnd.swap(m_handOverRequested);
    }
    if (placed) askTime(Purpose::Take, std::make_shared<const std::string>(std::move(*placed)));
    if (handOverEnd) {
        m_handOverEnd = *handOverEnd;
        m_phase = Phase::HandingOver;
        beginHandOver();
    }
}

// The answer comes as a PropertyNotify, in the order asked.
void X11ClipboardOwner::Session::askTime(Purpose purpose, Text text) {
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, m_timeProbe, XCB_ATOM_INTEGER,
                        32, 0, nullptr);
    m_stamps.push_back({purpose, std::move(text)});
}

void X11ClipboardOwner::Session::dispatch(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY:
            onPropertyNotify(reinterpret_cast<const xcb_property_notify_event_t&>(event));
            break;
        case XCB_SELECTION_REQUEST:
            onSelectionRequest(reinterpret_cast<const xcb_selection_request_event_t&>(event));
            break;
        case XCB_SELECTION_CLEAR:
            onSelectionClear(reinterpret_cast<const xcb_selection_clear_event_t&>(event));
            break;
        case XCB_SELECTION_NOTIFY:
            onSelectionNotify(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
            break;
        default:
            // Every request that can fail is checked where it is made.
            break;
    }
}

void X11ClipboardOwner::Session::onPropertyNotify(const xcb_property_notify_event_t& event) {
    if (event.window == m_window) {
        if (event.atom == m_timeProbe && !m_stamps.empty()) onTime(event.time);
        return;
    }
    if (event.window == m_own.root) {
        if (event.atom == m_activeWindow) onFocusMoved(event.time);
        return;
    }
    if (event.state != XCB_PROPERTY_DELETE) return;
    for (Incr& incr : m_incrs) {
        if (incr.requestor == event.window && incr.property == event.atom) {
            sendChunk(incr);
            break;
        }
    }
    // Finished transfers leave the list here, so that sendChunk never
    // invalidates the loop above.
    for (std::size_t i = m_incrs.size(); i-- > 0;) {
        if (m_incrs[i].finalSent) dropIncr(i);
    }
}

void X11ClipboardOwner::Session::onTime(xcb_timestamp_t time) {
    Stamp stamp = std::move(m_stamps.front());
    m_stamps.pop_front();
    if (stamp.purpose == Purpose::Take) m_catchUp.onPlaced(time);
    if (stamp.purpose != Purpose::Save) {
        take(std::move(stamp.text), time);
    } else if (m_phase == Phase::HandingOver) {
        askManager(time);
    }
    if (m_phase == Phase::HandingOver) beginHandOver();
}

xcb_window_t X11ClipboardOwner::Session::ownerOf(xcb_atom_t selection) {
    XcbOwned<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    return owner ? owner->owner : xcb_window_t{XCB_NONE};
}

// A window gone by now holds no mark: whatever it fetched, it counts then,
// since the fetch itself went through.
bool X11ClipboardOwner::Session::isClipboardWatcher(xcb_window_t requestor) {
    const XcbOwned<xcb_get_property_reply_t> mark(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, requestor, m_watcherMark,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
                               nullptr));
    return mark && mark->type != XCB_NONE;
}

void X11ClipboardOwner::Session::take(Text text, xcb_timestamp_t time) {
    xcb_set_selection_owner(m_connection, m_window, m_clipboard, time);
    m_keepers.reset();
    if (ownerOf(m_clipboard) == m_window) {
        m_owned = std::move(text);
        m_ownedSince = time;
        m_keepers.emplace(Clock::now());
        m_catchUp.onTaken();
        return;
    }
    m_owned = nullptr;
    if (takeAgainIfWindowManagerHolds(text, time)) return;
    // A program that took the clipboard with a later time of its own keeps
    // it; the text is lost, and the user should hear why.
    writeErrorLine(kClipboardNotTakenText);
}

// After the clipboard was lost, or a take failed, at time.
bool X11ClipboardOwner::Session::takeAgainIfWindowManagerHolds(const Text& text,
                                                               xcb_timestamp_t time) {
    const xcb_window_t windowManager = ownerOf(m_windowManager);
    if (windowManager == XCB_NONE) return false;
    const std::uint32_t client = windowManager & ~m_resourceMask;
    if ((ownerOf(m_clipboard) & ~m_resourceMask) != client) return false;
    if (!m_catchUp.takeAgainFor(client, time)) return false;
    askTime(Purpose::TakeAgain, text);
    return true;
}

// A take already on its way reaches the window manager after the move
// anyway.
void X11ClipboardOwner::Session::onFocusMoved(xcb_timestamp_t time) {
    if (!m_owned || isTakePending() || !m_catchUp.isSettling(time)) return;
    const std::uint32_t bridge = clipboardBridge();
    if (bridge != 0 && m_catchUp.takeAgainFor(bridge, time)) askTime(Purpose::TakeAgain, m_owned);
}

// The window manager's client (its resource base) when it also holds
// CLIPBOARD_MANAGER, as XWayland's window managers do, which carry the
// clipboard to and from the Wayland side; 0 otherwise.
std::uint32_t X11ClipboardOwner::Session::clipboardBridge() {
    const xcb_window_t windowManager = ownerOf(m_windowManager);
    const xcb_window_t manager = ownerOf(m_manager);
    if (windowManager == XCB_NONE || manager == XCB_NONE) return 0;
    const std::uint32_t client = windowManager & ~m_resourceMask;
    return (manager & ~m_resourceMask) == client ? client : 0;
}

bool X11ClipboardOwner::Session::isTakePending() const {
    return std::any_of(m_stamps.begin(), m_stamps.end(),
                       [](const Stamp& stamp) { return stamp.purpose != Purpose::Save; });
}

void X11ClipboardOwner::Session::onSelectionRequest(const xcb_selection_request_event_t& request) {
    // Obsolete requestors name no property: the target's name is used then.
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    const bool ours = request.selection == m_clipboard && request.owner == m_window && m_owned &&
                      (request.time == XCB_CURRENT_TIME || request.time >= m_ownedSince);
    const Answer given = ours ? answer(request, property) : Answer{};
    if (ours) m_catchUp.onAsked(request.requestor & ~m_resourceMask);
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = given.served ? property : XCB_NONE;
    // A requestor gone by now needs no answer.
    checked(xcb_send_event_checked(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                                   reinterpret_cast<const char*>(&notify)));
    // Only now may the fetch end a hand-over: a requestor that follows the
    // clipboard's owner (mutter does) drops a transfer whose owner has gone,
    // so it must have its answer before it can learn of that.
    if (given.fetched) countFetch(request.requestor);
}

X11ClipboardOwner::Session::Answer X11ClipboardOwner::Session::answer(
    const xcb_selection_request_event_t& request, xcb_atom_t property) {
    const std::string& text = *m_owned;
    if (request.target == m_targets) {
        std::vector<xcb_atom_t> targets = {m_targets, m_timestamp, m_utf8String, m_textPlainUtf8,
                                           m_text};
        if (latin1Of(text)) targets.push_back(XCB_ATOM_STRING);
        return {checked(xcb_change_property_checked(
            m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
            static_cast<std::uint32_t>(targets.size()), targets.data()))};
    }
    if (request.target == m_timestamp) {
        return {checked(xcb_change_property_checked(m_connection, XCB_PROP_MODE_REPLACE,
                                                    request.requestor, property, XCB_ATOM_INTEGER,
                                                    32, 1, &m_ownedSince))};
    }
    if (request.target == m_utf8String || request.target == m_text) {
        return putText(request, property, m_utf8String, text);
    }
    if (request.target == m_textPlainUtf8) {
        return putText(request, property, m_textPlainUtf8, text);
    }
    if (request.target == XCB_ATOM_STRING) {
        std::optional<std::string> latin1 = latin1Of(text);
        if (!latin1) return {};
        return putText(request, property, XCB_ATOM_STRING, std::move(*latin1));
    }
    return {};
}

// A text sent whole counts as fetched once the requestor has its answer; one
// sent by INCR, once its last chunk is out.
X11ClipboardOwner::Session::Answer X11ClipboardOwner::Session::putText(
    const xcb_selection_request_event_t& request, xcb_atom_t property, xcb_atom_t type,
    std::string data) {
    if (data.size() <= m_maxPropertyBytes) {
        const bool put = checked(xcb_change_property_checked(
            m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, type, 8,
            static_cast<std::uint32_t>(data.size()), data.data()));
        return {put, put && !isClipboardWatcher(request.requestor)};
    }
    const bool counts = !isClipboardWatcher(request.requestor);
    // The requestor's deletions of the property ask for the chunks, so its
    // property changes must reach this connection first.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (!checked(xcb_change_window_attributes_checked(m_connection, request.requestor,
                                                      XCB_CW_EVENT_MASK, &mask))) {
        return {};
    }
    const auto size = static_cast<std::uint32_t>(
        std::min<std::size_t>(data.size(), std::numeric_limits<std::uint32_t>::max()));
    if (!checked(xcb_change_property_checked(m_connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                             property, m_incr, 32, 1, &size))) {
        return {};
    }
    // A requestor that asks again on the same property starts afresh.
    for (std::size_t i = m_incrs.size(); i-- > 0;) {
        if (m_incrs[i].requestor == request.requestor && m_incrs[i].property == property) {
            m_incrs.erase(m_incrs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    m_incrs.push_back({request.requestor, property, type, std::move(data), 0, false, counts,
                       Clock::now() + kIncrStepTimeout});
    return {true, false};
}

void X11ClipboardOwner::Session::sendChunk(Incr& incr) {
    const std::size_t size = std::min(m_maxPropertyBytes, incr.data.size() - incr.sent);
    // The empty chunk after the last one ends the transfer.
    if (!checked(xcb_change_property_checked(
            m_connection, XCB_PROP_MODE_REPLACE, incr.requestor, incr.property, incr.type, 8,
            static_cast<std::uint32_t>(size), incr.data.data() + incr.sent))) {
        incr.finalSent = true;  // the requestor is gone: drop the transfer
        incr.counts = false;
        return;
    }
    incr.deadline = Clock::now() + kIncrStepTimeout;
    if (size == 0) {
        incr.finalSent = true;
        if (incr.counts) countFetch(incr.requestor);
        return;
    }
    incr.sent += size;
}

void X11ClipboardOwner::Session::dropIncr(std::size_t index) {
    const xcb_window_t requestor = m_incrs[index].requestor;
    m_incrs.erase(m_incrs.begin() + static_cast<std::ptrdiff_t>(index));
    const bool stillUsed = std::any_of(m_incrs.begin(), m_incrs.end(), [&](const Incr& incr) {
        return incr.requestor == requestor;
    });
    if (stillUsed) return;
    // Stops the property events of a window that is no business of this
    // connection any more; a window already gone needs nothing.
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    checked(
        xcb_change_window_attributes_checked(m_connection, requestor, XCB_CW_EVENT_MASK, &none));
}

// Only fetches of the text that is on the clipboard now count: a transfer of
// an earlier text ends its own, apart from the current one.
void X11ClipboardOwner::Session::countFetch(xcb_window_t requestor) {
    if (!m_keepers) return;
    m_keepers->onFetched(requestor & ~m_resourceMask);
    endIfKept();
}

void X11ClipboardOwner::Session::endIfKept() {
    if (m_phase != Phase::HandingOver || !m_keepers) return;
    if (const std::optional<HandOver> how = m_keepers->outcome(Clock::now())) end(*how);
}

void X11ClipboardOwner::Session::onSelectionClear(const xcb_selection_clear_event_t& event) {
    if (event.selection != m_clipboard || event.owner != m_window || !m_owned) return;
    if (event.time != XCB_CURRENT_TIME && event.time < m_ownedSince) return;  // an older take
    Text lost = std::move(m_owned);
    m_keepers.reset();
    if (m_stamps.empty() && takeAgainIfWindowManagerHolds(lost, event.time)) return;
    if (m_phase != Phase::Serving && m_stamps.empty()) end(HandOver::Taken);
}

// A manager that could not save the text changes nothing: the text is
// served on for whoever asks next.
void X11ClipboardOwner::Session::onSelectionNotify(const xcb_selection_notify_event_t& event) {
    if (m_phase != Phase::HandingOver || event.requestor != m_window ||
        event.selection != m_manager || event.target != m_saveTargets) {
        return;
    }
    xcb_delete_property(m_connection, m_window, m_saveProperty);
    if (event.property != XCB_NONE && m_keepers) {
        m_keepers->onManagerSaved(m_managerClient);
        endIfKept();
    }
}

// Decides, once every pending take has been made, whether there is anything
// left to wait for, and asks a clipboard manager once to save the text. Its
// answer is waited for beside any fetch, not before: a manager that copies
// each new text may have it already and never answer.
void X11ClipboardOwner::Session::beginHandOver() {
    if (isTakePending()) return;
    if (!m_owned) {
        end(m_managerAsked ? HandOver::Taken : HandOver::NotOwner);
        return;
    }
    if (!m_managerAsked) {
        m_managerAsked = true;
        const xcb_window_t manager = ownerOf(m_manager);
        if (manager != XCB_NONE) {
            m_managerClient = manager & ~m_resourceMask;
            askTime(Purpose::Save);
        }
    }
    endIfKept();
}

void X11ClipboardOwner::Session::askManager(xcb_timestamp_t time) {
    if (!m_owned) {
        end(HandOver::Taken);
        return;
    }
    // The targets worth saving; the manager asks for each of them.
    const xcb_atom_t targets[] = {m_utf8String, m_textPlainUtf8};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_saveProperty,
                        XCB_ATOM_ATOM, 32, 2, targets);
    xcb_convert_selection(m_connection, m_window, m_manager, m_saveTargets, m_saveProperty, time);
}

void X11ClipboardOwner::Session::end(HandOver how) {
    m_phase = Phase::Done;
    // Nobody is served from here on, so nobody may wait for an answer.
    if (m_owned) xcb_set_selection_owner(m_connection, XCB_NONE, m_clipboard, m_ownedSince);
    xcb_flush(m_connection);
    {
        const std::lock_guard lock(m_mutex);
        m_result = how;
    }
    m_doneChanged.notify_all();
}

X11ClipboardOwner::X11ClipboardOwner(const std::string& display)
    : m_session(std::make_unique<Session>(display)) {
    m_thread = std::thread([this] { m_session->run(); });
}

X11ClipboardOwner::~X11ClipboardOwner() {
    m_session->stop();
    m_thread.join();
}

void X11ClipboardOwner::setText(const std::string& text) { m_session->place(text); }

X11ClipboardOwner::HandOver X11ClipboardOwner::handOver(std::chrono::milliseconds limit) {
    return m_session->handOver(limit);
}

}  // namespace kavro
