#include "app/time_display.h"

#include <QAction>
#include <QWidget>

#include "app/shown_texts.h"
#include "platform/taskbar_text.h"
#include "ui/strip_label.h"

namespace kavro {

namespace {

void setUpTimer(QTimer& timer, int intervalMs) {
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
}

}  // namespace

TimeDisplay::TimeDisplay(QWidget& window, TaskbarText& taskbarText, const StripWidgets& strip,
                         QAction& secMark, Watches watches, const WallClock& clock,
                         ErrorReport& errors)
    : m_window(window),
      m_taskbarText(taskbarText),
      m_strip(strip),
      m_secMark(secMark),
      m_watches(watches),
      m_clock(clock) {
    setUpTimer(millisecondTimer, 10);
    setUpTimer(secondTimer, 150);
    setUpTimer(taskbarTimer, 150);
    QObject::connect(&millisecondTimer, &QTimer::timeout,
                     errors.guarded([this] { onMillisecondTimeout(); }));
    QObject::connect(&secondTimer, &QTimer::timeout, errors.guarded([this] { onSecondTimeout(); }));
    QObject::connect(&taskbarTimer, &QTimer::timeout,
                     errors.guarded([this] { onTaskbarTimeout(); }));
    millisecondTimer.start();
    taskbarTimer.start();
}

void TimeDisplay::applySecMode() {
    if (m_secMark.isChecked())
        showSeconds();
    else
        showMilliseconds();
}

void TimeDisplay::toggleSecMode() {
    m_secMark.setChecked(!m_secMark.isChecked());
    applySecMode();
}

void TimeDisplay::showMilliseconds() {
    secondTimer.stop();
    millisecondTimer.start();
    m_strip.secModeMark->hide();
}

void TimeDisplay::showSeconds() {
    millisecondTimer.stop();
    secondTimer.start();
    m_strip.secModeMark->show();
    m_strip.secModeMark->setText(kSecMark);
}

void TimeDisplay::onMillisecondTimeout() {
    m_watches.milliseconds.refresh();
    m_window.setWindowTitle(m_strip.timeLabel->text() + kCaptionSeparator +
                            QString::fromLocal8Bit(m_clock.timeText()));
}

void TimeDisplay::onSecondTimeout() {
    m_watches.seconds.refresh();
    m_window.setWindowTitle(m_strip.timeLabel->text() + kCaptionSeparator +
                            QString::fromLocal8Bit(m_clock.timeText()) +
                            QString::fromLocal8Bit(m_clock.weekdayText()));
}

void TimeDisplay::onTaskbarTimeout() {
    const QString text =
        m_strip.timeLabel->text() + kTaskbarSeparator + QString::fromLocal8Bit(m_clock.timeText());
    m_taskbarText.set(text.toUtf8().toStdString());
}

}  // namespace kavro
