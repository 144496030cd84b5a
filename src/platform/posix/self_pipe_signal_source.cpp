/*
 * Turns termination signals into bytes an event loop can wait for. The handler gets no object, so
 * it reaches the sockets through a global: it writes to end 1, the loop polls end 0 and empties it
 * with takeRequests. The sockets exist before the handler is installed.
 */
#include "platform/posix/self_pipe_signal_source.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/platform_texts.h"

namespace kavro {

namespace {

// Written by the handler, read by the event loop. One set per process.
int g_signalPipe[2] = {-1, -1};

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int) {
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a pending request; nothing is lost.
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void setAction(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (const int signal : kTerminationSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

SelfPipeSignalSource::SelfPipeSignalSource() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        throw std::runtime_error(std::string(kNoSignalPipeText) + ": " + std::strerror(errno));
    setAction(onSignal, SA_RESTART);
}

SelfPipeSignalSource::~SelfPipeSignalSource() {
    // Before the closes, so that a late signal does not write into a closed or reused descriptor.
    setAction(SIG_DFL, 0);
    close(g_signalPipe[0]);
    close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

int SelfPipeSignalSource::readableDescriptor() const { return g_signalPipe[0]; }

void SelfPipeSignalSource::takeRequests() {
    char bytes[64];
    // Three signals leave three bytes, taken in one read; the next fails at once, as the socket is
    // non-blocking.
    while (read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace kavro
