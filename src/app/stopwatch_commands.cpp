#include "app/stopwatch_commands.h"

#include "app/strip_texts.h"
#include "ui/cute_button.h"
#include "ui/strip_label.h"

namespace kavro {

void StopwatchCommands::Start() {
    m_watch.Start();
    m_watch.Refresh();
    m_secondsWatch.Start();
    m_secondsWatch.Refresh();
    m_strip.CuteButton2->setFocus();
}

void StopwatchCommands::Stop() {
    m_watch.Stop();
    m_secondsWatch.Stop();
    m_strip.CuteButton1->setFocus();
}

void StopwatchCommands::Restart() {
    m_watch.Restart();
    m_secondsWatch.Restart();
    m_strip.CuteButton2->setFocus();
}

void StopwatchCommands::Clear() {
    // A start at once followed by a stop leaves both watches standing at zero.
    m_watch.Start();
    m_watch.Stop();
    m_secondsWatch.Start();
    m_secondsWatch.Stop();
    m_strip.Label1->SetText(kZeroTime);
    m_strip.CuteButton1->setFocus();
}

}  // namespace kavro
