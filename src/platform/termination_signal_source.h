#pragma once

namespace kavro {

// The requests to end the process that come from outside (a kill, Ctrl+C in
// the starting terminal, a hang-up) as a descriptor that the event loop can
// wait on: a request may come at any moment, but only the event loop may act
// on it, where it is safe to close windows.
class TerminationSignalSource {
  public:
    TerminationSignalSource() = default;
    TerminationSignalSource(const TerminationSignalSource&) = delete;
    TerminationSignalSource& operator=(const TerminationSignalSource&) = delete;
    virtual ~TerminationSignalSource() = default;

    // Becomes readable when a request has come in.
    virtual int readableDescriptor() const = 0;
    // Takes the requests that came in, so that the descriptor is readable again
    // only after the next one; several requests at once count as one.
    virtual void takeRequests() = 0;
};

}  // namespace kavro
