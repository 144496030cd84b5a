#pragma once

#include <QTimer>

#include "app/error_report.h"
#include "platform/wall_clock.h"
#include "stopwatch/stop_watch.h"
#include "ui/strip_widgets.h"

class QAction;
class QWidget;

namespace kavro {

class TaskbarText;

// The three display timers and sec mode, whose state is the check mark of its
// menu entry. Outside sec mode the millisecond timer writes the millisecond
// time every 10 ms; in sec mode the second timer writes the seconds time every
// 150 ms. The taskbar timer always writes the taskbar text.
class TimeDisplay final {
  public:
    struct Watches {
        StopWatchCore& milliseconds;
        StopWatchCore& seconds;
    };

    TimeDisplay(QWidget& window, TaskbarText& taskbarText, const StripWidgets& strip,
                QAction& secMark, Watches watches, const WallClock& clock, ErrorReport& errors);

    // Puts the display in the mode the check mark says.
    void applySecMode();
    void toggleSecMode();

    QTimer millisecondTimer;
    QTimer secondTimer;
    QTimer taskbarTimer;

  private:
    void onMillisecondTimeout();
    void onSecondTimeout();
    void onTaskbarTimeout();
    void showMilliseconds();
    void showSeconds();

    QWidget& m_window;
    TaskbarText& m_taskbarText;
    const StripWidgets& m_strip;
    QAction& m_secMark;
    Watches m_watches;
    const WallClock& m_clock;
};

}  // namespace kavro
