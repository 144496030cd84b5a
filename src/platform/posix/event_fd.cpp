#include "platform/posix/event_fd.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kavro {

EventFd::EventFd(std::string_view who) : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (m_fd < 0) {
        throw std::runtime_error(std::string(who) + ": eventfd: " + std::strerror(errno));
    }
}

EventFd::~EventFd() { close(m_fd); }

void EventFd::signal() {
    const std::uint64_t one = 1;
    // Only fails when the counter is full, and then the fd is readable anyway.
    [[maybe_unused]] const auto written = write(m_fd, &one, sizeof one);
}

void EventFd::clear() {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto got = read(m_fd, &count, sizeof count);
}

}  // namespace kavro
