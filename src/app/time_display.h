#pragma once

#include <QTimer>
#include <string>

#include "app/error_report.h"
#include "platform/wall_clock.h"
#include "stopwatch/stop_watch.h"
#include "ui/strip_widgets.h"

class QAction;

namespace kavro {

class TaskbarText;
class WindowCaption;

// The display and sec mode, whose state is the check mark of its menu entry.
// One timer drives it all: outside sec mode it ticks every 10 ms and writes
// the millisecond time and the caption, and every 15th tick (150 ms) the
// taskbar text; in sec mode it ticks every 150 ms and writes the seconds
// time, the caption and the taskbar text. A text is written only when it
// differs from what it shows already. While the watch stands still only the
// clock moves, so where the clock tells when its next second begins the
// timer ticks then instead, until the next command.
class TimeDisplay final {
  public:
    struct Watches {
        StopWatchCore& milliseconds;
        StopWatchCore& seconds;
    };
    struct Outputs {
        WindowCaption& caption;
        TaskbarText& taskbarText;
    };

    static constexpr int kMillisecondInterval = 10;
    static constexpr int kSecondInterval = 150;
    static constexpr int kTaskbarInterval = 150;

    TimeDisplay(Outputs outputs, const StripWidgets& strip, QAction& secMark, Watches watches,
                const WallClock& clock, ErrorReport& errors);

    // Puts the display in the mode the check mark says.
    void applySecMode();
    void toggleSecMode();
    // After a command that starts, stops or resets the watch.
    void watchChanged();

    // The taskbar text last written, which captions the program's message
    // boxes; the application title until the first write.
    const std::string& taskbarText() const { return m_taskbarText; }
    // The watch's time now, in the form the display shows it in: in sec mode
    // without the milliseconds.
    std::string elapsedText() const;
    // The caption last written; empty until the first tick.
    const std::string& caption() const { return m_shownCaption; }

    QTimer timer;

  private:
    // A text of the wall clock in UTF-8, converted from the locale's bytes
    // only when they change: the clock once a second, the weekday once a day.
    class LocalText {
      public:
        const std::string& utf8(std::string bytes);

      private:
        std::string m_bytes;
        std::string m_utf8;
    };

    void onTimeout();
    int interval() const { return m_secMode ? kSecondInterval : kMillisecondInterval; }
    void writeCaption(const std::string& time, const std::string& clock, bool withWeekday);
    void writeTaskbarText(const std::string& time, const std::string& clock);

    Outputs m_outputs;
    const StripWidgets& m_strip;
    QAction& m_secMark;
    Watches m_watches;
    const WallClock& m_clock;
    bool m_secMode{false};
    // Whether the timer waits for the clock's next second.
    bool m_waitsForClock{false};
    // Ticks of the millisecond display left until the next taskbar text.
    int m_ticksToTaskbar{kTaskbarInterval / kMillisecondInterval};

    LocalText m_clockText;
    LocalText m_weekdayText;
    std::string m_caption;
    std::string m_shownCaption;
    std::string m_taskbarText;
    std::string m_nextTaskbarText;
};

}  // namespace kavro
