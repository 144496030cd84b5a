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

    void Start();
    void Stop();
    void Restart();
    void Refresh();

    std::int32_t Elapsed() const;
    std::string ElapsedText() const;
    bool IsRunning() const { return Running; }

    // The label written by Stop and Refresh; not owned. Null writes nothing.
    TextLabel* DisplayLabel{nullptr};

    // When the label goes away before the watch, the watch forgets it.
    void Notification(const TextLabel* component, TOperation operation);

  protected:
    StopWatchCore(const Tick& tick, TextFormat format) : Tick_(tick), Format_(format) {}

  private:
    const Tick& Tick_;
    TextFormat Format_;

    std::uint32_t StartTick{0};
    std::int32_t StoppedTime{0};
    std::int32_t CarriedTime{0};
    bool Running{false};
};

// Hours, minutes, seconds and milliseconds: "00:00:00:000".
class TStopWatch final : public StopWatchCore {
  public:
    explicit TStopWatch(const Tick& tick) : StopWatchCore(tick, &FormatElapsed) {}
    static std::string FormatElapsed(std::int32_t elapsed);
};

// Hours, minutes and seconds: "00:00:00".
class TStopWatchSE final : public StopWatchCore {
  public:
    explicit TStopWatchSE(const Tick& tick) : StopWatchCore(tick, &FormatElapsed) {}
    static std::string FormatElapsed(std::int32_t elapsed);
};

}  // namespace kavro
