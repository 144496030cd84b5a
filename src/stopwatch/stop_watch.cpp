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

TimeParts SplitElapsed(std::int32_t elapsed) {
    const auto total = static_cast<std::uint32_t>(elapsed);
    const std::uint32_t wholeSeconds = total / 1000u;
    return {wholeSeconds / 60u / 60u, wholeSeconds / 60u % 60u, wholeSeconds % 60u, total % 1000u};
}

}  // namespace

void StopWatchCore::Start() {
    StoppedTime = 0;
    CarriedTime = 0;
    Running = true;
    StartTick = Tick_.Milliseconds();
}

void StopWatchCore::Stop() {
    const std::int32_t elapsed = Elapsed();
    StoppedTime = elapsed;
    CarriedTime = elapsed;
    Running = false;
    Refresh();
}

void StopWatchCore::Restart() {
    Running = true;
    StartTick = Tick_.Milliseconds();
}

void StopWatchCore::Refresh() {
    if (DisplayLabel != nullptr) DisplayLabel->SetText(ElapsedText());
}

std::int32_t StopWatchCore::Elapsed() const {
    if (!Running) return StoppedTime;
    // Modulo 2^32 throughout, so the tick passing 2^32 - 1 -> 0 does no harm.
    const std::uint32_t sum =
        Tick_.Milliseconds() - StartTick + static_cast<std::uint32_t>(CarriedTime);
    return static_cast<std::int32_t>(sum);
}

std::string StopWatchCore::ElapsedText() const { return Format_(Elapsed()); }

void StopWatchCore::Notification(const TextLabel* component, TOperation operation) {
    if (operation == TOperation::opRemove && component == DisplayLabel) DisplayLabel = nullptr;
}

std::string TStopWatch::FormatElapsed(std::int32_t elapsed) {
    const TimeParts parts = SplitElapsed(elapsed);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u:%03u", parts.hours, parts.minutes,
                  parts.seconds, parts.milliseconds);
    return text;
}

std::string TStopWatchSE::FormatElapsed(std::int32_t elapsed) {
    const TimeParts parts = SplitElapsed(elapsed);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", parts.hours, parts.minutes, parts.seconds);
    return text;
}

}  // namespace kavro
