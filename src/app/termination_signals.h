#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace kavro {

class TerminationSignalSource;

// Turns the requests to end the process (SIGTERM, SIGINT and SIGHUP) into a
// call on the user-interface thread: a socket notifier waits for the source in
// the event loop, where it is safe to close windows.
class TerminationSignals final : public QObject {
  public:
    TerminationSignals(std::unique_ptr<TerminationSignalSource> source,
                       std::function<void()> onTermination);
    ~TerminationSignals() override;

  private:
    void onRequested();

    std::unique_ptr<TerminationSignalSource> m_source;
    std::function<void()> m_onTermination;
    // Declared after the source, so that it stops watching before the source goes.
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace kavro
