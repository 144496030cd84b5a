/*
 * Checks a clipboard change detector against an in-process viewer chain, where a new viewer joins
 * at the head and a notice gets further only if the viewer that has it passes it on. Setting the
 * first handler makes the detector join; a null handler or destruction makes it leave. The
 * recording viewers pass nothing on, so each test that uses one creates it before the detectors,
 * which puts it at the tail. What it has received then shows which messages a detector let
 * through, while the counters show which ones raised the handler.
 */
#include "clipboard/clipboard_change_detector.h"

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
    // The callback captures this, so the object must stay where it was built for as long as the
    // chain can send to it.
    RecordingViewer(ClipboardViewerChain& chain, std::intptr_t answer) {
        window = chain.createViewer([this, answer](ViewerMessage& message) {
            received.push_back(message);
            message.result = answer;
        });
        chain.joinChain(window);
        received.clear();  // its own join notice
    }
    ViewerId window;
    std::vector<ViewerMessage> received;
};

struct CountingDetector {
    // The flag has to be set before the handler, because setting the handler joins the chain and
    // the join notice arrives inside that call.
    explicit CountingDetector(ClipboardViewerChain& chain, bool ignoreJoinNotice = true)
        : detector(chain) {
        detector.ignoreJoinNotice = ignoreJoinNotice;
        detector.setOnChange([this](ClipboardChangeDetector&) { ++changes; });
    }
    ClipboardChangeDetector detector;
    int changes{0};
};

TEST(ClipboardChangeDetectorTest, TheJoinIsIgnoredAndEveryChangeIsRaisedThenPassedOn) {
    InProcessViewerChain chain;
    RecordingViewer other(chain, 0);
    CountingDetector counting(chain);
    EXPECT_EQ(counting.changes, 0);
    EXPECT_EQ(counting.detector.nextViewer(), other.window);
    EXPECT_EQ(chain.head(), counting.detector.viewer());
    EXPECT_TRUE(other.received.empty());  // the join notice came before the link

    chain.notifyClipboardChanged();
    chain.notifyClipboardChanged();
    EXPECT_EQ(counting.changes, 2);
    ASSERT_EQ(other.received.size(), 2u);
    for (const ViewerMessage& passed : other.received) {
        EXPECT_EQ(passed.msg, kClipboardChangedMessage);
        EXPECT_EQ(passed.wParam, 0u);
        EXPECT_EQ(passed.lParam, 0);
    }
}

// The count is already 1 after construction, from the join notice alone; the real change then
// makes it 2.
TEST(ClipboardChangeDetectorTest, WithoutIgnoreJoinNoticeTheJoinRaisesOnce) {
    InProcessViewerChain chain;
    CountingDetector counting(chain, false);
    EXPECT_EQ(counting.changes, 1);
    chain.notifyClipboardChanged();
    EXPECT_EQ(counting.changes, 2);
}

TEST(ClipboardChangeDetectorTest, HandlersReplaceOrLeave) {
    InProcessViewerChain chain;
    ClipboardChangeDetector detector(chain);
    detector.setOnChange(nullptr);  // out of the chain: nothing happens
    EXPECT_EQ(detector.viewer(), 0u);
    EXPECT_EQ(chain.head(), 0u);

    int first = 0, second = 0;
    detector.setOnChange([&](ClipboardChangeDetector&) { ++first; });
    // Keeping the viewer id shows that a second handler takes over the existing place in the chain
    // rather than joining again.
    const ViewerId joined = detector.viewer();
    detector.setOnChange([&](ClipboardChangeDetector&) { ++second; });
    EXPECT_EQ(detector.viewer(), joined);  // no second join
    chain.notifyClipboardChanged();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    detector.setOnChange(nullptr);
    EXPECT_EQ(detector.viewer(), 0u);
    EXPECT_FALSE(detector.onChange());
    EXPECT_EQ(chain.head(), 0u);
    chain.notifyClipboardChanged();
    EXPECT_EQ(second, 1);
}

TEST(ClipboardChangeDetectorTest, ChainChangesRepairOrPassOn) {
    InProcessViewerChain chain;
    RecordingViewer last(chain, 42);
    CountingDetector counting(chain);
    ClipboardChangeDetector& detector = counting.detector;

    // wParam names the viewer that leaves and lParam the one after it. 999 is not this detector's
    // next viewer, so the link stays and the message travels on.
    ViewerMessage other{kViewerLeftMessage, 999, 7, 0};
    detector.handleMessage(other);
    EXPECT_EQ(other.result, 42);  // passed on unchanged, with the next viewer's answer
    ASSERT_EQ(last.received.size(), 1u);
    EXPECT_EQ(last.received[0].wParam, 999u);
    EXPECT_EQ(last.received[0].lParam, 7);

    // Here the leaving viewer is the detector's own next one, so the link takes lParam, which is
    // 0, and the detector becomes the last.
    ViewerMessage next{kViewerLeftMessage, last.window, 0, 0};
    detector.handleMessage(next);
    EXPECT_EQ(next.result, 0);
    EXPECT_EQ(detector.nextViewer(), 0u);  // repaired, not passed on
    EXPECT_EQ(last.received.size(), 1u);

    // As the last viewer it passes nothing on and answers 0.
    ViewerMessage again{kViewerLeftMessage, 999, 7, 0};
    detector.handleMessage(again);
    EXPECT_EQ(again.result, 0);
    chain.notifyClipboardChanged();
    EXPECT_EQ(counting.changes, 1);
    EXPECT_EQ(last.received.size(), 1u);
}

// Each join goes in front, so the order is head, middle, first, last. Unique pointers let the test
// destroy one detector at a time, and the viewer before it must then link past the gap.
TEST(ClipboardChangeDetectorTest, LeavingRepairsTheChainForTheOthers) {
    InProcessViewerChain chain;
    RecordingViewer last(chain, 0);
    auto first = std::make_unique<CountingDetector>(chain);
    auto middle = std::make_unique<CountingDetector>(chain);
    CountingDetector head(chain);

    middle.reset();  // the head's next viewer leaves
    EXPECT_EQ(head.detector.nextViewer(), first->detector.viewer());
    chain.notifyClipboardChanged();
    EXPECT_EQ(head.changes, 1);
    EXPECT_EQ(first->changes, 1);
    EXPECT_EQ(last.received.size(), 1u);

    first.reset();
    EXPECT_EQ(head.detector.nextViewer(), last.window);
    chain.notifyClipboardChanged();
    EXPECT_EQ(head.changes, 2);
    EXPECT_EQ(last.received.size(), 2u);  // the chain notice stopped at the head
}

// The handler runs before the notice is passed on, so its exception leaves through the notifying
// call and the next viewer hears nothing.
TEST(ClipboardChangeDetectorTest, AnErrorInTheHandlerStopsThePassingOn) {
    InProcessViewerChain chain;
    RecordingViewer last(chain, 0);
    ClipboardChangeDetector detector(chain);
    detector.setOnChange(
        [](ClipboardChangeDetector&) { throw std::runtime_error("no clipboard"); });
    EXPECT_THROW(chain.notifyClipboardChanged(), std::runtime_error);
    EXPECT_TRUE(last.received.empty());
}

class NoWindowsChain final : public ClipboardViewerChain {
  public:
    // An id of 0 means that no viewer could be made.
    ViewerId createViewer(MessageHandler) override { return 0; }
    void destroyViewer(ViewerId) override {}
    ViewerId joinChain(ViewerId) override { return 0; }
    bool leaveChain(ViewerId, ViewerId) override { return false; }
    std::intptr_t sendToViewer(ViewerId, std::uint32_t, std::uintptr_t, std::intptr_t) override {
        return 0;
    }
    std::intptr_t handleByDefault(ViewerId, std::uint32_t, std::uintptr_t, std::intptr_t) override {
        return 0;
    }
};

TEST(ClipboardChangeDetectorTest, NoHiddenWindowMeansNoJoin) {
    NoWindowsChain chain;
    ClipboardChangeDetector detector(chain);
    try {
        detector.setOnChange([](ClipboardChangeDetector&) {});
        FAIL() << "no error";
    } catch (const OutOfResourcesError& error) {
        EXPECT_STREQ(error.what(), "TOvClipDetector.SetOnClipChange: Cannot Allocate HWnd");
    }
    // A failed join must leave neither handler nor viewer behind, so the detector looks as it did
    // before the call.
    EXPECT_FALSE(detector.onChange());
    EXPECT_EQ(detector.viewer(), 0u);
}

}  // namespace
}  // namespace kavro
