#include "stopwatch/stop_watch.h"

#include <cstdio>

namespace kavro {

namespace {

// Elapsed times are 32-bit values. Read as unsigned, every one of them has a
// true text: up to 2^32 - 1 ms (about 49.7 days) instead of turning into
// negative fields at 2^31 ms. Below 2^31 ms both readings agree.
struct TimeParts {
    std::uint32_t hours;
    std::uint32_t minutes;
    std::uint32_t seconds;
    std::uint32_t milliseconds;
};

TimeParts splitElapsed(std::int32_t elapsed) {
    const auto total = static_cast<std::uint32_t>(elapsed);
    const std::uint32_t wholeSeconds = total / 1000u;
    return {wholeSeconds / 60u / 60u, wholeSeconds / 60u % 60u, wholeSeconds % 60u, total % 1000u};
}

}  // namespace

void StopWatchCore::start() {
    m_stoppedTime = 0;
    m_carriedTime = 0;
    m_running = true;
    m_startTick = m_tick.milliseconds();
}

void StopWatchCore::stop() {
    const std::int32_t elapsed = elapsedMs();
    m_stoppedTime = elapsed;
    m_carriedTime = elapsed;
    m_running = false;
    refresh();
}

void StopWatchCore::restart() {
    m_running = true;
    m_startTick = m_tick.milliseconds();
}

void StopWatchCore::refresh() {
    if (m_displayLabel == nullptr) return;
    const std::int32_t elapsed = elapsedMs();
    if (m_refreshedText.empty() || elapsed != m_refreshedTime) {
        m_refreshedText = m_format(elapsed);
        m_refreshedTime = elapsed;
    }
    m_displayLabel->setText(m_refreshedText);
}

std::int32_t StopWatchCore::elapsedMs() const {
    if (!m_running) return m_stoppedTime;
    // Modulo 2^32 throughout, so the tick passing 2^32 - 1 -> 0 does no harm.
    const std::uint32_t sum =
        m_tick.milliseconds() - m_startTick + static_cast<std::uint32_t>(m_carriedTime);
    return static_cast<std::int32_t>(sum);
}

std::string StopWatchCore::elapsedText() const { return m_format(elapsedMs()); }

void StopWatchCore::onSiblingChanged(const TextLabel* component, Operation operation) {
    if (operation == Operation::Remove && component == m_displayLabel) m_displayLabel = nullptr;
}

std::string StopWatch::formatElapsed(std::int32_t elapsed) {
    const TimeParts parts = splitElapsed(elapsed);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u:%03u", parts.hours, parts.minutes,
                  parts.seconds, parts.milliseconds);
    return text;
}

std::string SecondsStopWatch::formatElapsed(std::int32_t elapsed) {
    const TimeParts parts = splitElapsed(elapsed);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", parts.hours, parts.minutes, parts.seconds);
    return text;
}

}  // namespace kavro
