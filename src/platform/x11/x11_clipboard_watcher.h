#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clipboard_watcher.h"
#include "platform/posix/event_fd.h"

class QSocketNotifier;

namespace kavro {

// Watches the CLIPBOARD selection from a thread of its own, on an X
// connection of its own, so that no clipboard owner, however slow, large or
// broken its answer, can hold up the user-interface thread. Reports are
// handed to the thread the watcher was made on, whose Qt event loop calls the
// callback.
class X11ClipboardWatcher final : public ClipboardWatcher {
  public:
    // display names the X display, such as ":1"; empty means $DISPLAY.
    // Throws std::runtime_error when it cannot be opened or lacks XFIXES.
    X11ClipboardWatcher(std::size_t prefixLimit, const std::string& display);
    // Stops the thread and waits for it; that takes at most a few
    // milliseconds, whatever any owner is doing. Reports not yet delivered are
    // dropped.
    ~X11ClipboardWatcher() override;

    void setOnChange(std::function<void(const ClipboardSnapshot&)> onChange) override;

  private:
    class Session;

    // On the watcher's thread.
    void post(ClipboardSnapshot snapshot);
    // On the user-interface thread, when m_reportsWaiting is readable.
    void deliverReports();

    std::function<void(const ClipboardSnapshot&)> m_onChange;  // user-interface thread only
    // Reports wait in m_reports; an eventfd, watched by the user-interface
    // thread's event loop, tells of them.
    std::mutex m_mutex;
    std::vector<ClipboardSnapshot> m_reports;  // guarded by m_mutex
    EventFd m_reportsWaiting;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<Session> m_session;
    std::thread m_thread;
};

}  // namespace kavro
