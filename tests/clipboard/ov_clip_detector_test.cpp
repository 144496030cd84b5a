/*
 * Drives TOvClipDetector through an in-process viewer chain and checks when it joins, what it
 * raises and passes on, and how it leaves. New viewers join at the head, so a test with several
 * viewers creates the far end of the chain first. A clipboard change enters at the head, where a
 * detector calls its handler and then sends the message to its next viewer. The chain is declared
 * before its viewers, so it is still there when their destructors run.
 */
#include "clipboard/ov_clip_detector.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/in_process_viewer_chain.h"

namespace kavro {
namespace {

// Another program's viewer at the end of the chain: it records what reaches
// it and answers `answer`.
struct RecordingViewer {
    // The window procedure captures this, so the object has to stay at its address for as long as
    // the chain can send to its window. The window handle is stored before the join because the
    // join itself already delivers a message.
    RecordingViewer(ClipboardViewerChain& chain, std::intptr_t answer) {
        window = chain.AllocateHWnd([this, answer](TMessage& message) {
            received.push_back(message);
            message.Result = answer;
        });
        chain.SetClipboardViewer(window);
        received.clear();  // its own join notice
    }
    HWND window;
    std::vector<TMessage> received;
};

struct CountingDetector {
    // IgnoreFirst has to be set before the handler, because SetOnClipChange joins the chain and
    // the join notice arrives inside that call. With ignoreFirst false, changes is therefore
    // already 1 when the constructor returns.
    explicit CountingDetector(ClipboardViewerChain& chain, bool ignoreFirst = true)
        : detector(chain) {
        detector.IgnoreFirst = ignoreFirst;
        detector.SetOnClipChange([this](TOvClipDetector&) { ++changes; });
    }
    TOvClipDetector detector;
    int changes{0};
};

TEST(OvClipDetectorTest, TheJoinIsIgnoredAndEveryChangeIsRaisedThenPassedOn) {
    InProcessViewerChain chain;
    // Joins first, so the detector created next becomes the head and has this window as its next
    // viewer.
    RecordingViewer other(chain, 0);
    CountingDetector counting(chain);
    EXPECT_EQ(counting.changes, 0);
    EXPECT_EQ(counting.detector.NextViewer(), other.window);
    EXPECT_EQ(chain.Head(), counting.detector.WindowHandle());
    EXPECT_TRUE(other.received.empty());  // the join notice came before the link

    chain.ClipboardChanged();
    chain.ClipboardChanged();
    EXPECT_EQ(counting.changes, 2);
    ASSERT_EQ(other.received.size(), 2u);
    for (const TMessage& passed : other.received) {
        EXPECT_EQ(passed.Msg, WM_DRAWCLIPBOARD);
        EXPECT_EQ(passed.WParam, 0u);
        EXPECT_EQ(passed.LParam, 0);
    }
}

TEST(OvClipDetectorTest, WithoutIgnoreFirstTheJoinRaisesOnce) {
    InProcessViewerChain chain;
    CountingDetector counting(chain, false);
    EXPECT_EQ(counting.changes, 1);
    chain.ClipboardChanged();
    EXPECT_EQ(counting.changes, 2);
}

// A null handler means out of the chain and a non-null one means in it. Swapping one non-null
// handler for another keeps the window and the place in the chain.
TEST(OvClipDetectorTest, HandlersReplaceOrLeave) {
    InProcessViewerChain chain;
    TOvClipDetector detector(chain);
    detector.SetOnClipChange(nullptr);  // out of the chain: nothing happens
    EXPECT_EQ(detector.WindowHandle(), 0u);
    EXPECT_EQ(chain.Head(), 0u);

    int first = 0, second = 0;
    detector.SetOnClipChange([&](TOvClipDetector&) { ++first; });
    const HWND joined = detector.WindowHandle();
    detector.SetOnClipChange([&](TOvClipDetector&) { ++second; });
    EXPECT_EQ(detector.WindowHandle(), joined);  // no second join
    chain.ClipboardChanged();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    detector.SetOnClipChange(nullptr);
    EXPECT_EQ(detector.WindowHandle(), 0u);
    EXPECT_FALSE(detector.OnClipChange());
    EXPECT_EQ(chain.Head(), 0u);
    chain.ClipboardChanged();
    EXPECT_EQ(second, 1);
}

TEST(OvClipDetectorTest, ChainChangesRepairOrPassOn) {
    InProcessViewerChain chain;
    RecordingViewer last(chain, 42);
    CountingDetector counting(chain);
    TOvClipDetector& detector = counting.detector;

    // WParam names the window that leaves and LParam the one after it. 999 is not the detector's
    // next viewer, so the message has to travel on; the answer 42 can only have come from the last
    // viewer.
    TMessage other{WM_CHANGECBCHAIN, 999, 7, 0};
    detector.WndProc(other);
    EXPECT_EQ(other.Result, 42);  // passed on unchanged, with the next viewer's answer
    ASSERT_EQ(last.received.size(), 1u);
    EXPECT_EQ(last.received[0].WParam, 999u);
    EXPECT_EQ(last.received[0].LParam, 7);

    // Here the leaving window is the detector's own next viewer, so it takes LParam, 0, as its new
    // next viewer and becomes the end of the chain.
    TMessage next{WM_CHANGECBCHAIN, last.window, 0, 0};
    detector.WndProc(next);
    EXPECT_EQ(next.Result, 0);
    EXPECT_EQ(detector.NextViewer(), 0u);  // repaired, not passed on
    EXPECT_EQ(last.received.size(), 1u);

    // As the last viewer it passes nothing on and answers 0.
    TMessage again{WM_CHANGECBCHAIN, 999, 7, 0};
    detector.WndProc(again);
    EXPECT_EQ(again.Result, 0);
    chain.ClipboardChanged();
    EXPECT_EQ(counting.changes, 1);
    EXPECT_EQ(last.received.size(), 1u);
}

TEST(OvClipDetectorTest, LeavingRepairsTheChainForTheOthers) {
    InProcessViewerChain chain;
    RecordingViewer last(chain, 0);
    // Held by pointer so that each can be destroyed in mid-test. After these three lines the order
    // is head, middle, first, last.
    auto first = std::make_unique<CountingDetector>(chain);
    auto middle = std::make_unique<CountingDetector>(chain);
    CountingDetector head(chain);

    // The destructor leaves the chain, and the head receives the chain notice: its next viewer is
    // the one leaving, so it links to first instead.
    middle.reset();  // the head's next viewer leaves
    EXPECT_EQ(head.detector.NextViewer(), first->detector.WindowHandle());
    chain.ClipboardChanged();
    EXPECT_EQ(head.changes, 1);
    EXPECT_EQ(first->changes, 1);
    EXPECT_EQ(last.received.size(), 1u);

    first.reset();
    EXPECT_EQ(head.detector.NextViewer(), last.window);
    chain.ClipboardChanged();
    EXPECT_EQ(head.changes, 2);
    EXPECT_EQ(last.received.size(), 2u);  // the chain notice stopped at the head
}

TEST(OvClipDetectorTest, AnErrorInTheHandlerStopsThePassingOn) {
    InProcessViewerChain chain;
    RecordingViewer last(chain, 0);
    TOvClipDetector detector(chain);
    // IgnoreFirst keeps its default, under which the join does not call the handler; otherwise the
    // error would already escape from this line. The handler runs before the passing on, so the
    // throw leaves the last viewer without the message.
    detector.SetOnClipChange([](TOvClipDetector&) { throw std::runtime_error("no clipboard"); });
    EXPECT_THROW(chain.ClipboardChanged(), std::runtime_error);
    EXPECT_TRUE(last.received.empty());
}

// A chain whose window allocation fails: AllocateHWnd answers 0, the value for no window. The
// other methods are neutral stubs.
class NoWindowsChain final : public ClipboardViewerChain {
  public:
    HWND AllocateHWnd(WindowProc) override { return 0; }
    void DeallocateHWnd(HWND) override {}
    HWND SetClipboardViewer(HWND) override { return 0; }
    bool ChangeClipboardChain(HWND, HWND) override { return false; }
    std::intptr_t SendMessage(HWND, std::uint32_t, std::uintptr_t, std::intptr_t) override {
        return 0;
    }
    std::intptr_t DefWindowProc(HWND, std::uint32_t, std::uintptr_t, std::intptr_t) override {
        return 0;
    }
};

TEST(OvClipDetectorTest, NoHiddenWindowMeansNoJoin) {
    NoWindowsChain chain;
    TOvClipDetector detector(chain);
    // Caught by hand instead of with EXPECT_THROW, so that the message text can be compared too.
    try {
        detector.SetOnClipChange([](TOvClipDetector&) {});
        FAIL() << "no error";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "TOvClipDetector.SetOnClipChange: Cannot Allocate HWnd");
    }
    // After the failure the detector is as it was before the call: no handler kept and no window.
    EXPECT_FALSE(detector.OnClipChange());
    EXPECT_EQ(detector.WindowHandle(), 0u);
}

}  // namespace
}  // namespace kavro
