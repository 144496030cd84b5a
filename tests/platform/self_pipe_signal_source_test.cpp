/*
 * Raises real termination signals in the test process and checks that they turn into requests on
 * the source's descriptor. Each test runs once per signal and builds its own source before
 * raising, since under the default action the signal would end the test program.
 */
#include "platform/posix/self_pipe_signal_source.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <ostream>
#include <string>

namespace kavro {
namespace {

bool isReadable(const TerminationSignalSource& source) {
    pollfd readable{.fd = source.readableDescriptor(), .events = POLLIN, .revents = 0};
    // The zero timeout makes poll return at once: 1 with a request pending, 0 with none, so the
    // expectations of false do not hang.
    return ::poll(&readable, 1, 0) == 1 && (readable.revents & POLLIN) != 0;
}

bool hasDefaultAction(int signal) {
    // A null new action makes the call below only read the current one.
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

struct RequestCase {
    const char* name;
    int signal;
};

void PrintTo(const RequestCase& request, std::ostream* out) { *out << request.name; }

class SelfPipeSignalSourceTest : public testing::TestWithParam<RequestCase> {};

// raise() runs the handler before it returns, so the descriptor tells at once.
TEST_P(SelfPipeSignalSourceTest, ASignalIsARequestUntilItIsTaken) {
    SelfPipeSignalSource source;
    EXPECT_FALSE(isReadable(source));
    ASSERT_EQ(::raise(GetParam().signal), 0);
    EXPECT_TRUE(isReadable(source));
    source.takeRequests();
    EXPECT_FALSE(isReadable(source));
}

TEST_P(SelfPipeSignalSourceTest, SignalsThatComeTogetherAreTakenAsOne) {
    SelfPipeSignalSource source;
    ASSERT_EQ(::raise(GetParam().signal), 0);
    // Raised again before anything is taken, so one takeRequests must clear both.
    ASSERT_EQ(::raise(GetParam().signal), 0);
    source.takeRequests();
    EXPECT_FALSE(isReadable(source));
}

TEST_P(SelfPipeSignalSourceTest, TheSignalEndsTheProcessAgainOnceTheSourceHasGone) {
    {
        // The inner scope destroys the source before the action is read again.
        const SelfPipeSignalSource source;
        EXPECT_FALSE(hasDefaultAction(GetParam().signal));
    }
    EXPECT_TRUE(hasDefaultAction(GetParam().signal));
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, SelfPipeSignalSourceTest,
                         testing::Values(RequestCase{"SIGTERM", SIGTERM},
                                         RequestCase{"SIGINT", SIGINT},
                                         RequestCase{"SIGHUP", SIGHUP}),
                         [](const testing::TestParamInfo<RequestCase>& request) {
                             return std::string(request.param.name);
                         });

}  // namespace
}  // namespace kavro
