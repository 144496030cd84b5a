#pragma once

#include <functional>
#include <stdexcept>

#include "platform/clipboard_viewer_chain.h"

namespace kavro {

class EOutOfResources : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Tells its owner each time the clipboard's content changes. It stands in the
// clipboard viewer chain with a hidden window of its own while a handler is
// assigned, passes every notice on to the next viewer and repairs the chain
// when a viewer leaves.
class TOvClipDetector {
  public:
    using TNotifyEvent = std::function<void(TOvClipDetector& sender)>;

    explicit TOvClipDetector(ClipboardViewerChain& chain) : m_chain(chain) {}
    virtual ~TOvClipDetector();

    TOvClipDetector(const TOvClipDetector&) = delete;
    TOvClipDetector& operator=(const TOvClipDetector&) = delete;

    // The notice that joining the chain causes raises no event while true.
    bool IgnoreFirst{true};

    const TNotifyEvent& OnClipChange() const { return m_onClipChange; }
    // A handler joins the chain, no handler leaves it.
    void SetOnClipChange(TNotifyEvent value);

    // Raises the event; a derived detector may react without one.
    virtual void DoClipChange();

    void WndProc(TMessage& message);

    HWND NextViewer() const { return m_nextViewer; }
    HWND WindowHandle() const { return m_windowHandle; }

  private:
    void Leave();

    ClipboardViewerChain& m_chain;
    HWND m_nextViewer{0};
    TNotifyEvent m_onClipChange;
    bool m_joining{false};
    HWND m_windowHandle{0};
};

}  // namespace kavro
