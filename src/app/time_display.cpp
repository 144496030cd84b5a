/*
 * Writes the window caption and the taskbar text from the strip's time label and the wall clock,
 * driven by one timer whose interval follows the mode. Each timeout refreshes the current mode's
 * watch, reads the label, and sets a text only where it differs from the one last written. Once
 * the watch stands still, the timer can slow down to wake just after each second of the clock;
 * watchChanged then has to be called to bring back the normal pace.
 */
#include "app/time_display.h"

#include <QAction>
#include <QString>

#include "app/shown_texts.h"
#include "platform/taskbar_text.h"
#include "platform/window_caption.h"
#include "ui/accessible_widgets.h"
#include "ui/strip_label.h"
#include "ui/ui_texts.h"

namespace kavro {

namespace {

std::string localToUtf8(const std::string& local) {
    return QString::fromLocal8Bit(local.data(), static_cast<qsizetype>(local.size()))
        .toUtf8()
        .toStdString();
}

}  // namespace

TimeDisplay::TimeDisplay(Outputs outputs, const StripWidgets& strip, QAction& secMark,
                         Watches watches, const WallClock& clock, ErrorReport& errors)
    : m_outputs(outputs),
      m_strip(strip),
      m_secMark(secMark),
      m_watches(watches),
      m_clock(clock),
      m_taskbarText(kApplicationTitle.toStdString()) {
    // Room for the longest texts once, so that the ticks never allocate.
    m_caption.reserve(128);
    m_shownCaption.reserve(128);
    m_nextTaskbarText.reserve(128);
    m_taskbarText.reserve(128);
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kMillisecondInterval);
    QObject::connect(&timer, &QTimer::timeout, errors.guarded([this] { onTimeout(); }));
    timer.start();
}

void TimeDisplay::applySecMode() {
    m_secMode = m_secMark.isChecked();
    // A change of mode ends any wait for the clock, since the timer starts anew below at the
    // mode's own interval; a watch that stands still gets back to waiting through onTimeout.
    m_waitsForClock = false;
    if (m_secMode) {
        timer.start(kSecondInterval);
        m_strip.secModeMark->show();
        m_strip.secModeMark->setText(kSecMark);
        setAccessibleTexts(*m_strip.secModeMark, kSecModeOnName, kSecModeMarkDescription);
    } else {
        timer.start(kMillisecondInterval);
        m_ticksToTaskbar = kTaskbarInterval / kMillisecondInterval;
        m_strip.secModeMark->hide();
        setAccessibleTexts(*m_strip.secModeMark, kSecModeOffName, kSecModeMarkDescription);
    }
}

std::string TimeDisplay::elapsedText() const {
    return (m_secMode ? m_watches.seconds : m_watches.milliseconds).elapsedText();
}

void TimeDisplay::toggleSecMode() {
    m_secMark.setChecked(!m_secMark.isChecked());
    applySecMode();
}

void TimeDisplay::watchChanged() {
    // At normal pace there is nothing to bring back, and restarting the timer on each call would
    // only put off its next tick.
    if (!m_waitsForClock) return;
    m_waitsForClock = false;
    m_ticksToTaskbar = kTaskbarInterval / kMillisecondInterval;
    timer.start(interval());
}

void TimeDisplay::onTimeout() {
    StopWatchCore& watch = m_secMode ? m_watches.seconds : m_watches.milliseconds;
    watch.refresh();
    const std::string& time = m_strip.timeLabel->utf8Text();
    // One reading of the clock for both texts, so that they never fall either
    // side of a second.
    const std::string& clock = m_clockText.utf8(m_clock.timeText());
    writeCaption(time, clock, m_secMode);
    // The countdown moves only when neither sec mode nor the wait for the clock makes the text due
    // anyway. From a count of 3, the ticks give 2, 1 and 0, and the third one writes.
    const bool taskbarDue = m_secMode || m_waitsForClock || --m_ticksToTaskbar <= 0;
    if (taskbarDue) {
        m_ticksToTaskbar = kTaskbarInterval / kMillisecondInterval;
        writeTaskbarText(time, clock);
    }
    // Once a standing watch's texts are all written, only the clock moves
    // on; a millisecond past its next second it has.
    if (!taskbarDue || watch.isRunning()) return;
    const std::optional<int> toNextSecond = m_clock.millisecondsToNextSecond();
    // Without a reading the timer simply keeps the interval it has.
    if (!toNextSecond) return;
    m_waitsForClock = true;
    // With 250 ms left in the second, the timer is set to 251.
    timer.start(*toNextSecond + 1);
}

// Keeps the last conversion, so that bytes equal to the previous ones cost a comparison and no
// decoding. The reference returned stays with this object, and its text changes with the next
// differing input.
const std::string& TimeDisplay::LocalText::utf8(std::string bytes) {
    if (bytes != m_bytes) {
        m_utf8 = localToUtf8(bytes);
        m_bytes = std::move(bytes);
    }
    return m_utf8;
}

void TimeDisplay::writeCaption(const std::string& time, const std::string& clock,
                               bool withWeekday) {
    m_caption.assign(time);
    m_caption.push_back(kCaptionSeparator);
    m_caption.append(clock);
    if (withWeekday) m_caption.append(m_weekdayText.utf8(m_clock.weekdayText()));
    if (m_caption == m_shownCaption) return;
    m_outputs.caption.set(m_caption);
    // Swapped only after the output was set, so if that throws, the old text still counts as shown
    // and the next tick tries again. The swap also keeps both reserved buffers in use.
    m_shownCaption.swap(m_caption);
}

void TimeDisplay::writeTaskbarText(const std::string& time, const std::string& clock) {
    m_nextTaskbarText.assign(time);
    m_nextTaskbarText.append(kTaskbarSeparator);
    m_nextTaskbarText.append(clock);
    if (m_nextTaskbarText == m_taskbarText) return;
    m_outputs.taskbarText.set(m_nextTaskbarText);
    m_taskbarText.swap(m_nextTaskbarText);
}

}  // namespace kavro
