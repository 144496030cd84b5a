/*
 * Watches the source's descriptor for reading and, when the event loop reports it readable, runs
 * the callback given at construction.
 */
#include "app/termination_signals.h"

#include <QSocketNotifier>

#include "platform/termination_signal_source.h"

namespace kavro {

TerminationSignals::TerminationSignals(std::unique_ptr<TerminationSignalSource> source,
                                       std::function<void()> onTermination)
    : m_source(std::move(source)),
      m_onTermination(std::move(onTermination)),
      m_notifier(std::make_unique<QSocketNotifier>(m_source->readableDescriptor(),
                                                   QSocketNotifier::Read)) {
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::onRequested);
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::onRequested() {
    // Taken before the callback runs: the notifier goes on firing while the descriptor stays
    // readable, so requests left there would bring another call.
    m_source->takeRequests();
    m_onTermination();
}

}  // namespace kavro
