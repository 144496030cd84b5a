#pragma once

#include "stopwatch/stop_watch.h"
#include "ui/strip_widgets.h"

namespace kavro {

// Start, stop, restart and clear. Every command acts on both watches, so they
// always run and stand still together, and leaves the focus where the next
// Enter does the natural next thing. Each tells a screen reader once that the
// time has changed; the ticks between tell it nothing.
class StopwatchCommands final {
  public:
    StopwatchCommands(StopWatch& watch, SecondsStopWatch& secondsWatch, const StripWidgets& strip)
        : m_watch(watch), m_secondsWatch(secondsWatch), m_strip(strip) {}

    void start();
    void stop();
    void restart();
    void clear();

  private:
    StopWatch& m_watch;
    SecondsStopWatch& m_secondsWatch;
    const StripWidgets& m_strip;
};

}  // namespace kavro
