#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/clipboard.h"
#include "platform/clipboard_hand_over.h"

namespace kavro {

// Owns the CLIPBOARD selection for the program and serves its text to other
// programs, from a thread of its own, on an X connection of its own, so that
// no requestor ever waits for the user-interface thread and the text can
// still be served after that thread has left its event loop.
class X11ClipboardOwner final : public Clipboard {
  public:
    // How handOver() ended.
    using HandOver = kavro::HandOver;

    // display names the X display, such as ":1"; empty means $DISPLAY.
    // Throws std::runtime_error when it cannot be opened.
    explicit X11ClipboardOwner(const std::string& display);
    // Stops serving at once; the clipboard is left empty if this program
    // still owned it. handOver() first keeps the text alive.
    ~X11ClipboardOwner() override;

    // Takes the clipboard for this text; the thread does it at once, with a
    // real server timestamp, and says on standard error if the server did not
    // give it the clipboard. Never waits for the server.
    void setText(const std::string& text) override;
    // What the clipboard watcher last reported.
    std::optional<std::string> text() const override { return m_heldText; }
    void setHeldText(std::optional<std::string> text) { m_heldText = std::move(text); }

    // For the end of the program: keeps the text placed last alive until a
    // clipboard manager has saved it, or another program has fetched it (and
    // the others have had their turn, see HandOverRule) or taken the
    // clipboard, for at most limit, then stops serving. Returns at once when
    // the program does not own the clipboard. Called once.
    HandOver handOver(std::chrono::milliseconds limit);

  private:
    class Session;

    std::optional<std::string> m_heldText;
    std::unique_ptr<Session> m_session;
    std::thread m_thread;
};

}  // namespace kavro
