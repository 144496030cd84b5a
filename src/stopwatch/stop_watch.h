#pragma once

#include <cstdint>
#include <string>

#include "platform/tick.h"
#include "stopwatch/text_label.h"

namespace kavro {

// Everything the two watches share: they differ only in the text they write.
class StopWatchCore {
  public:
    using TextFormat = std::string (*)(std::int32_t elapsed);

    void start();
    void stop();
    void restart();
    void refresh();

    std::int32_t elapsedMs() const;
    std::string elapsedText() const;
    bool isRunning() const { return m_running; }

    // The label written by stop() and refresh(); not owned. Null writes nothing.
    TextLabel* displayLabel() const { return m_displayLabel; }
    void setDisplayLabel(TextLabel* label) { m_displayLabel = label; }

    // When the label goes away before the watch, the watch forgets it.
    void onSiblingChanged(const TextLabel* component, Operation operation);

  protected:
    StopWatchCore(const Tick& tick, TextFormat format) : m_tick(tick), m_format(format) {}

  private:
    const Tick& m_tick;
    TextFormat m_format;
    TextLabel* m_displayLabel{nullptr};

    std::uint32_t m_startTick{0};
    std::int32_t m_stoppedTime{0};
    std::int32_t m_carriedTime{0};
    bool m_running{false};
    // The text refresh() last wrote and the time it tells: a watch standing
    // still is refreshed a hundred times a second with the same time.
    std::int32_t m_refreshedTime{0};
    std::string m_refreshedText;
};

// Hours, minutes, seconds and milliseconds: "00:00:00:000".
class StopWatch final : public StopWatchCore {
  public:
    explicit StopWatch(const Tick& tick) : StopWatchCore(tick, &formatElapsed) {}
    static std::string formatElapsed(std::int32_t elapsed);
};

// Hours, minutes and seconds: "00:00:00".
class SecondsStopWatch final : public StopWatchCore {
  public:
    explicit SecondsStopWatch(const Tick& tick) : StopWatchCore(tick, &formatElapsed) {}
    static std::string formatElapsed(std::int32_t elapsed);
};

}  // namespace kavro
