/*
 * Drives the two watches as a pair, then gives the focus to the button for the next step: stop
 * after the watches were set running, start after they were halted. The announcement comes last in
 * each command, when the watches have already changed.
 */
#include "app/stopwatch_commands.h"

#include "app/shown_texts.h"
#include "ui/accessible_widgets.h"
#include "ui/bevel_button.h"
#include "ui/strip_label.h"

namespace kavro {

void StopwatchCommands::start() {
    m_laps.clear();
    m_watch.start();
    m_watch.refresh();
    m_secondsWatch.start();
    m_secondsWatch.refresh();
    m_strip.stopButton->setFocus();
    announceText(*m_strip.timeLabel);
}

void StopwatchCommands::stop() {
    m_watch.stop();
    m_secondsWatch.stop();
    m_strip.startButton->setFocus();
    announceText(*m_strip.timeLabel);
}

void StopwatchCommands::restart() {
    m_watch.restart();
    m_secondsWatch.restart();
    m_strip.stopButton->setFocus();
    announceText(*m_strip.timeLabel);
}

void StopwatchCommands::clear() {
    // A start at once followed by a stop leaves both watches standing at zero.
    m_watch.start();
    m_watch.stop();
    m_secondsWatch.start();
    m_secondsWatch.stop();
    m_laps.clear();
    // Written directly instead of left to the next tick, so that the announcement below already
    // finds the zero time.
    m_strip.timeLabel->setText(kZeroTime);
    m_strip.startButton->setFocus();
    announceText(*m_strip.timeLabel);
}

}  // namespace kavro
