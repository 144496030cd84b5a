#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace kavro {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the user-interface thread.
// The signal handler only writes a byte to a pipe; a socket notifier reads it
// in the event loop, where it is safe to close windows.
class TerminationSignals final : public QObject {
  public:
    explicit TerminationSignals(std::function<void()> onTermination);
    ~TerminationSignals() override;

  private:
    void drain();

    std::function<void()> m_onTermination;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace kavro
