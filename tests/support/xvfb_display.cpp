/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The child inherits
 * the write end and hands its number to Xvfb as -displayfd; the constructor reads the other end
 * until a whole line has come. The destructor ends the server and reaps it.
 */
#include "support/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace kavro {

namespace {

constexpr std::chrono::milliseconds kStartTimeout{10000};

}  // namespace

XvfbDisplay::XvfbDisplay() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe for Xvfb");
    const std::string displayFd = std::to_string(pipeEnds[1]);
    const pid_t parent = getpid();
    m_server = fork();
    if (m_server < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        throw std::runtime_error("cannot start Xvfb");
    }
    if (m_server == 0) {
        // The server goes when the test program goes, however it ends, also
        // when that happened before the death signal was asked for.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        close(pipeEnds[0]);
        // Its complaints about keysyms in every keymap it compiles are noise.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", "640x480x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy of the write end closed, a server that dies early ends the read at
    // once instead of after the full timeout.
    close(pipeEnds[1]);

    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    // One read may bring only part of the line, so chunks are joined up to the newline, all under
    // one deadline. An answer of "3" and a newline becomes ":3".
    while (answer.empty() || answer.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{pipeEnds[0], POLLIN, 0};
        char chunk[32];
        const ssize_t got =
            left.count() > 0 && poll(&readable, 1, static_cast<int>(left.count())) > 0
                ? read(pipeEnds[0], chunk, sizeof chunk)
                : -1;
        // The destructor does not run for an object whose constructor throws, so the server is
        // ended and reaped here.
        if (got <= 0) {
            close(pipeEnds[0]);
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
            throw std::runtime_error("Xvfb named no display");
        }
        answer.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    answer.pop_back();
    m_name = ":" + answer;
}

XvfbDisplay::~XvfbDisplay() {
    if (m_server <= 0) return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}

}  // namespace kavro
