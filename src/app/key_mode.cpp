#include "app/key_mode.h"

#include <QAction>

#include "app/shown_texts.h"
#include "ui/accessible_widgets.h"
#include "ui/balloon_hints.h"
#include "ui/bevel_button.h"
#include "ui/strip_label.h"
#include "ui/ui_texts.h"

namespace kavro {

void KeyMode::toggle() {
    if (m_checkMark.isChecked())
        turnOff();
    else
        turnOn();
}

void KeyMode::turnOff() {
    m_checkMark.setChecked(false);
    m_strip.startButton->setCaption(kStartButtonCaption);
    m_strip.stopButton->setCaption(kStopButtonCaption);
    m_strip.clearButton->setCaption(QString());
    m_strip.restartButton->setCaption(QString());
    m_strip.keyModeMark->setText(QString());
    setAccessibleTexts(*m_strip.keyModeMark, kKeyModeOffName, kKeyModeMarkDescription);
    setHintShown(*m_strip.startButton, false);
    setHintShown(*m_strip.stopButton, false);
    // The tab stops that Key mode turned off stay off.
    m_strip.startButton->setFocus();
}

void KeyMode::turnOn() {
    m_checkMark.setChecked(true);
    m_strip.startButton->setCaption(kKeyModeStartCaption);
    m_strip.stopButton->setCaption(kKeyModeStopCaption);
    m_strip.clearButton->setCaption(kKeyModeClearCaption);
    m_strip.restartButton->setCaption(kKeyModeRestartCaption);
    m_strip.keyModeMark->setText(kKeyMark);
    setAccessibleTexts(*m_strip.keyModeMark, kKeyModeOnName, kKeyModeMarkDescription);
    setHintShown(*m_strip.startButton, true);
    setHintShown(*m_strip.stopButton, true);
    for (BevelButton* button : m_strip.buttons()) button->setTabStop(false);
    // Hiding the focused button takes the focus from it and showing the
    // buttons again gives it to none, so the letters reach the window itself.
    // With every tab stop off the toolkit finds no successor and would leave
    // the focus on the hidden button, so it is cleared outright.
    for (BevelButton* button : m_strip.buttons()) {
        const bool focused = button->hasFocus();
        button->hide();
        if (focused) button->clearFocus();
    }
    for (BevelButton* button : m_strip.buttons()) button->show();
}

}  // namespace kavro
