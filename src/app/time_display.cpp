#include "app/time_display.h"

#include <QAction>
#include <QWidget>

#include "app/strip_texts.h"
#include "ui/strip_label.h"

namespace kavro {

namespace {

void SetUpTimer(QTimer& timer, int intervalMs) {
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
}

}  // namespace

TimeDisplay::TimeDisplay(QWidget& window, const StripWidgets& strip, QAction& secMark,
                         Watches watches, const WallClock& clock, ErrorReport& errors)
    : m_window(window), m_strip(strip), m_secMark(secMark), m_watches(watches), m_clock(clock) {
    SetUpTimer(Timer1, 10);
    SetUpTimer(Timer2, 150);
    SetUpTimer(Timer3, 150);
    QObject::connect(&Timer1, &QTimer::timeout, errors.Guarded([this] { Timer1Timer(); }));
    QObject::connect(&Timer2, &QTimer::timeout, errors.Guarded([this] { Timer2Timer(); }));
    QObject::connect(&Timer3, &QTimer::timeout, errors.Guarded([this] { Timer3Timer(); }));
    Timer1.start();
    Timer3.start();
}

void TimeDisplay::ApplySecMode() {
    if (m_secMark.isChecked())
        ShowSeconds();
    else
        ShowMilliseconds();
}

void TimeDisplay::ToggleSecMode() {
    m_secMark.setChecked(!m_secMark.isChecked());
    ApplySecMode();
}

void TimeDisplay::ShowMilliseconds() {
    Timer2.stop();
    Timer1.start();
    m_strip.Label3->hide();
}

void TimeDisplay::ShowSeconds() {
    Timer1.stop();
    Timer2.start();
    m_strip.Label3->show();
    m_strip.Label3->SetText(kSecMark);
}

void TimeDisplay::Timer1Timer() {
    m_watches.milliseconds.Refresh();
    m_window.setWindowTitle(m_strip.Label1->Text() + u'/' +
                            QString::fromLocal8Bit(m_clock.TimeText()));
}

void TimeDisplay::Timer2Timer() {
    m_watches.seconds.Refresh();
    m_window.setWindowTitle(m_strip.Label1->Text() + u'/' +
                            QString::fromLocal8Bit(m_clock.TimeText()) +
                            QString::fromLocal8Bit(m_clock.WeekdayText()));
}

void TimeDisplay::Timer3Timer() {
    m_window.setWindowIconText(m_strip.Label1->Text() + QStringLiteral(" :: ") +
                               QString::fromLocal8Bit(m_clock.TimeText()));
}

}  // namespace kavro
