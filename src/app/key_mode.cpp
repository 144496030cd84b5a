#include "app/key_mode.h"

#include <QAction>

#include "app/strip_texts.h"
#include "ui/cute_button.h"
#include "ui/hints.h"
#include "ui/strip_label.h"

namespace kavro {

void KeyMode::Toggle() {
    if (m_checkMark.isChecked())
        TurnOff();
    else
        TurnOn();
}

void KeyMode::TurnOff() {
    m_checkMark.setChecked(false);
    m_strip.CuteButton1->SetCaption(QStringLiteral("start"));
    m_strip.CuteButton2->SetCaption(QStringLiteral("stop"));
    m_strip.CuteButton3->SetCaption(QString());
    m_strip.CuteButton4->SetCaption(QString());
    m_strip.Label2->SetText(QString());
    SetHintShown(*m_strip.CuteButton1, false);
    SetHintShown(*m_strip.CuteButton2, false);
    // The tab stops that Key mode turned off stay off.
    m_strip.CuteButton1->setFocus();
}

void KeyMode::TurnOn() {
    m_checkMark.setChecked(true);
    m_strip.CuteButton1->SetCaption(QStringLiteral("&start"));
    m_strip.CuteButton2->SetCaption(QStringLiteral("sto&p"));
    m_strip.CuteButton3->SetCaption(QStringLiteral("&c"));
    m_strip.CuteButton4->SetCaption(QStringLiteral("&R"));
    m_strip.Label2->SetText(kKeyMark);
    SetHintShown(*m_strip.CuteButton1, true);
    SetHintShown(*m_strip.CuteButton2, true);
    for (TCuteButton* button : m_strip.Buttons()) button->SetTabStop(false);
    // Hiding the focused button takes the focus from it and showing the
    // buttons again gives it to none, so the letters reach the window itself.
    // With every tab stop off the toolkit finds no successor and would leave
    // the focus on the hidden button, so it is cleared outright.
    for (TCuteButton* button : m_strip.Buttons()) {
        const bool focused = button->hasFocus();
        button->hide();
        if (focused) button->clearFocus();
    }
    for (TCuteButton* button : m_strip.Buttons()) button->show();
}

}  // namespace kavro
