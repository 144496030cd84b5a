#include "stopwatch/stop_watch.h"

#include <array>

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

// The value's digits, at least `width` of them, as "%0*u" writes them; at a
// hundred texts a second the format's parsing was a cost of its own.
void appendDigits(std::string& text, std::uint32_t value, std::size_t width) {
    std::array<char, 10> digits{};
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    if (count < width) text.append(width - count, '0');
    while (count > 0) text.push_back(digits[--count]);
}

std::string formatParts(const TimeParts& parts, bool withMilliseconds) {
    std::string text;
    appendDigits(text, parts.hours, 2);
    text.push_back(':');
    appendDigits(text, parts.minutes, 2);
    text.push_back(':');
    appendDigits(text, parts.seconds, 2);
    if (withMilliseconds) {
        text.push_back(':');
        appendDigits(text, parts.milliseconds, 3);
    }
    return text;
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
    return formatParts(splitElapsed(elapsed), true);
}

std::string SecondsStopWatch::formatElapsed(std::int32_t elapsed) {
    return formatParts(splitElapsed(elapsed), false);
}

}  // namespace kavro
