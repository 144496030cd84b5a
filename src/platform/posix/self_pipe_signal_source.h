#pragma once

#include "platform/termination_signal_source.h"

namespace kavro {

// SIGTERM, SIGINT and SIGHUP through a self-pipe: their handler only writes a
// byte into a socket pair, whose other end is the readable descriptor. There
// is one handler per process, so there is at most one of these at a time;
// while it lives it is the signals' only action, and its end gives them their
// default action back.
class SelfPipeSignalSource final : public TerminationSignalSource {
  public:
    // Throws std::runtime_error when the kernel gives no socket pair.
    SelfPipeSignalSource();
    ~SelfPipeSignalSource() override;

    int readableDescriptor() const override;
    void takeRequests() override;
};

}  // namespace kavro
