#pragma once

#include <functional>
#include <stdexcept>

#include "platform/clipboard_viewer_chain.h"

namespace kavro {

class OutOfResourcesError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Tells its owner each time the clipboard's content changes. It stands in the
// clipboard viewer chain with a hidden window of its own while a handler is
// assigned, passes every notice on to the next viewer and repairs the chain
// when a viewer leaves.
class ClipboardChangeDetector {
  public:
    using ChangeHandler = std::function<void(ClipboardChangeDetector& detector)>;

    explicit ClipboardChangeDetector(ClipboardViewerChain& chain) : m_chain(chain) {}
    virtual ~ClipboardChangeDetector();

    ClipboardChangeDetector(const ClipboardChangeDetector&) = delete;
    ClipboardChangeDetector& operator=(const ClipboardChangeDetector&) = delete;

    // The notice that joining the chain causes raises no event while true.
    bool ignoreJoinNotice{true};

    const ChangeHandler& onChange() const { return m_onChange; }
    // A handler joins the chain, no handler leaves it.
    void setOnChange(ChangeHandler value);

    // Raises the event; a derived detector may react without one.
    virtual void notifyChange();

    void handleMessage(ViewerMessage& message);

    ViewerId nextViewer() const { return m_nextViewer; }
    ViewerId viewer() const { return m_viewer; }

  private:
    void leaveChain();

    ClipboardViewerChain& m_chain;
    ViewerId m_nextViewer{0};
    ChangeHandler m_onChange;
    bool m_joining{false};
    ViewerId m_viewer{0};
};

}  // namespace kavro
