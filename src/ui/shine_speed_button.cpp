#include "ui/shine_speed_button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kavro {

TShineSpeedButton::TShineSpeedButton(QWidget& parent, const QString& caption, const Look& look)
    : QWidget(&parent), m_caption(caption), m_look(look) {
    setFocusPolicy(Qt::NoFocus);
    // The caption's font is part of the look, not inherited from the window.
    setFont(m_look.font);
}

QString TShineSpeedButton::Caption() const { return m_caption; }

void TShineSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool pressed = m_held && m_hot;
    painter.fillRect(rect(), pressed ? m_look.pressedColor : m_look.color);
    painter.setFont(m_hot ? m_look.activeFont : m_look.font);
    painter.setPen(m_hot ? m_look.activeFontColor : m_look.fontColor);
    // No mnemonic flag: every "&" of the caption is drawn as it stands.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

void TShineSpeedButton::SetHot(bool hot) {
    if (hot == m_hot) return;
    m_hot = hot;
    update();
}

void TShineSpeedButton::enterEvent(QEnterEvent*) { SetHot(true); }

void TShineSpeedButton::leaveEvent(QEvent*) {
    // While the button is held the toolkit holds back the leave until the
    // release; the moves in between say where the pointer is.
    if (!m_held) SetHot(false);
}

void TShineSpeedButton::hideEvent(QHideEvent*) {
    // A window hidden while the button is held never sends the release; it
    // must show up again unpressed.
    m_held = false;
    m_hot = false;
}

void TShineSpeedButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_held = true;
    SetHot(rect().contains(event->position().toPoint()));
    update();
}

void TShineSpeedButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_held) {
        event->ignore();
        return;
    }
    SetHot(rect().contains(event->position().toPoint()));
}

void TShineSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_held) {
        event->ignore();
        return;
    }
    m_held = false;
    const bool over = rect().contains(event->position().toPoint());
    SetHot(over);
    update();
    if (!over || !OnClick) return;
    // The handler may close the window; nothing of this button is touched
    // after it.
    const std::function<void()> handler = OnClick;
    handler();
}

}  // namespace kavro
