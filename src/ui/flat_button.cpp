#include "ui/flat_button.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kavro {

FlatButton::FlatButton(QWidget& parent, const QString& caption, const Look& look)
    : QWidget(&parent), m_caption(caption), m_look(look) {
    // Reached with Tab only: a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // The caption's font is part of the look, not inherited from the window.
    setFont(m_look.font);
}

QString FlatButton::caption() const { return m_caption; }

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool pressed = m_held && m_hot;
    painter.fillRect(rect(), pressed ? m_look.pressedColor : m_look.color);
    painter.setFont(m_hot ? m_look.activeFont : m_look.font);
    painter.setPen(m_hot ? m_look.activeFontColor : m_look.fontColor);
    // No mnemonic flag: every "&" of the caption is drawn as it stands.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    if (hasFocus()) {
        // Inside the face, so that the button keeps its size and place.
        painter.setPen(QPen(m_look.fontColor, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void FlatButton::click() {
    if (!onClick) return;
    // The handler may close the window; nothing of this button is touched
    // after it.
    const std::function<void()> handler = onClick;
    handler();
}

void FlatButton::keyPressEvent(QKeyEvent* event) {
    const bool clicks =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (clicks && !event->isAutoRepeat()) {
                click();
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void FlatButton::setHot(bool hot) {
    if (hot == m_hot) return;
    m_hot = hot;
    update();
}

void FlatButton::enterEvent(QEnterEvent*) { setHot(true); }

void FlatButton::leaveEvent(QEvent*) {
    // While the button is held the toolkit holds back the leave until the
    // release; the moves in between say where the pointer is.
    if (!m_held) setHot(false);
}

void FlatButton::hideEvent(QHideEvent*) {
    // A window hidden while the button is held never sends the release; it
    // must show up again unpressed.
    m_held = false;
    m_hot = false;
}

void FlatButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_held = true;
    setHot(rect().contains(event->position().toPoint()));
    update();
}

void FlatButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_held) {
        event->ignore();
        return;
    }
    setHot(rect().contains(event->position().toPoint()));
}

void FlatButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_held) {
        event->ignore();
        return;
    }
    m_held = false;
    const bool over = rect().contains(event->position().toPoint());
    setHot(over);
    update();
    if (over) click();
}

}  // namespace kavro
