#pragma once

#include <string_view>

namespace kavro {

// An eventfd that one thread signals and another waits on, in poll() or in
// its event loop, so that neither thread ever waits for the other.
class EventFd {
  public:
    // Throws std::runtime_error, its message begun with who, when the kernel
    // gives no eventfd.
    explicit EventFd(std::string_view who);
    ~EventFd();
    EventFd(const EventFd&) = delete;
    EventFd& operator=(const EventFd&) = delete;

    int fd() const { return m_fd; }
    // Makes the fd readable.
    void signal();
    // Takes what was signalled, so that the fd is readable again only after
    // the next signal().
    void clear();

  private:
    int m_fd{-1};
};

}  // namespace kavro
