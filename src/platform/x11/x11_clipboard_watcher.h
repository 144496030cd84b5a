#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/clipboard_watcher.h"

class QObject;

namespace kavro {

// Watches the CLIPBOARD selection from a thread of its own, on an X
// connection of its own, so that no clipboard owner, however slow, large or
// broken its answer, can hold up the user-interface thread. Reports are
// posted to the thread the watcher was made on.
class X11ClipboardWatcher final : public ClipboardWatcher {
public:
    // display names the X display, such as ":1"; empty means $DISPLAY.
    // Throws std::runtime_error when it cannot be opened or lacks XFIXES.
    X11ClipboardWatcher(std::size_t prefixLimit, const std::string& display);
    // Stops the thread and waits for it; that takes at most a few
    // milliseconds, whatever any owner is doing. Reports not yet delivered are
    // dropped.
    ~X11ClipboardWatcher() override;

    void SetOnChange(std::function<void(const ClipboardSnapshot&)> onChange) override;

private:
    class Session;

    void Post(ClipboardSnapshot snapshot);

    std::function<void(const ClipboardSnapshot&)> m_onChange;  // user-interface thread only
    // Lives on the user-interface thread; the thread's reports are queued to
    // it, and go with it.
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<Session> m_session;
    std::thread m_thread;
};

}  // namespace kavro
