#pragma once

#include "stopwatch/lap_list.h"
#include "stopwatch/stop_watch.h"
#include "ui/strip_widgets.h"

namespace kavro {

// Start, stop, restart, clear and lap. Every command acts on both watches, so
// they always run and stand still together, and leaves the focus where the
// next Enter does the natural next thing. A start from zero and a clear empty
// the lap list; a restart runs on with it. Start, stop, restart and clear each
// tell a screen reader once that the time has changed; the ticks between tell
// it nothing.
class StopwatchCommands final {
  public:
    StopwatchCommands(StopWatch& watch, SecondsStopWatch& secondsWatch, LapList& laps,
                      const StripWidgets& strip)
        : m_watch(watch), m_secondsWatch(secondsWatch), m_laps(laps), m_strip(strip) {}

    void start();
    void stop();
    void restart();
    void clear();
    // Records the running watch's time; false, with nothing changed, while
    // it stands still. The focus stays where it is.
    bool lap() { return m_laps.lap(); }

  private:
    StopWatch& m_watch;
    SecondsStopWatch& m_secondsWatch;
    LapList& m_laps;
    const StripWidgets& m_strip;
};

}  // namespace kavro
