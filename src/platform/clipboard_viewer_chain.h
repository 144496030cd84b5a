#pragma once

#include <cstdint>
#include <functional>

namespace kavro {

// A window of the clipboard viewer chain; 0 is none.
using ViewerId = std::uintptr_t;

// One message to a window, answered through result (0 on entry).
struct ViewerMessage {
    std::uint32_t msg;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    std::intptr_t result;
};

// Sent to the head viewer on every change of the clipboard's content; each
// viewer passes it on to the next.
inline constexpr std::uint32_t kClipboardChangedMessage = 0x0308;
// A viewer leaves the chain: wParam is the one leaving, lParam the one that
// followed it. Each viewer repairs its link or passes it on.
inline constexpr std::uint32_t kViewerLeftMessage = 0x030D;

// The clipboard viewer chain: a list of windows that the system knows only
// by its head, each window knowing the next. Joining makes a window the head.
class ClipboardViewerChain {
  public:
    using MessageHandler = std::function<void(ViewerMessage&)>;

    ClipboardViewerChain() = default;
    ClipboardViewerChain(const ClipboardViewerChain&) = delete;
    ClipboardViewerChain& operator=(const ClipboardViewerChain&) = delete;
    virtual ~ClipboardViewerChain() = default;

    // A hidden window whose messages go to `handler`; 0 when none can be made.
    virtual ViewerId createViewer(MessageHandler handler) = 0;
    virtual void destroyViewer(ViewerId window) = 0;
    // Makes the window the head and returns the old head (its next viewer).
    // Before returning it sends the new head one kClipboardChangedMessage.
    virtual ViewerId joinChain(ViewerId window) = 0;
    // Takes the window out, naming the one that followed it, and tells the
    // head with kViewerLeftMessage.
    virtual bool leaveChain(ViewerId leaving, ViewerId next) = 0;
    // Delivers at once and returns the answer; to window 0 it delivers
    // nothing and answers 0.
    virtual std::intptr_t sendToViewer(ViewerId window, std::uint32_t msg, std::uintptr_t wParam,
                                       std::intptr_t lParam) = 0;
    virtual std::intptr_t handleByDefault(ViewerId window, std::uint32_t msg, std::uintptr_t wParam,
                                          std::intptr_t lParam) = 0;
};

}  // namespace kavro
